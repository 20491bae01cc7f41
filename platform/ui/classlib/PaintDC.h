// Scoped device contexts of a window: the paint context of WM_PAINT and the immediate
// contexts of the client area and of the whole window.
#pragma once

#include "platform/ui/classlib/Wnd.h"

class CPaintDC {
  public:
    explicit CPaintDC(CWnd* wnd) : m_hWnd(wnd->GetSafeHwnd()) { m_hDC = ::BeginPaint(m_hWnd, &m_ps); }
    ~CPaintDC() { ::EndPaint(m_hWnd, &m_ps); }
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;
    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }

    PAINTSTRUCT m_ps;
    HDC m_hDC = nullptr;

  private:
    HWND m_hWnd;
};

class CClientDC {
  public:
    explicit CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->GetSafeHwnd() : nullptr) { m_hDC = ::GetDC(m_hWnd); }
    ~CClientDC() { ::ReleaseDC(m_hWnd, m_hDC); }
    CClientDC(const CClientDC&) = delete;
    CClientDC& operator=(const CClientDC&) = delete;
    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }
    HDC m_hDC = nullptr;

  private:
    HWND m_hWnd;
};

class CWindowDC {
  public:
    explicit CWindowDC(CWnd* wnd) : m_hWnd(wnd ? wnd->GetSafeHwnd() : nullptr) {
        m_hDC = ::GetWindowDC(m_hWnd);
    }
    ~CWindowDC() { ::ReleaseDC(m_hWnd, m_hDC); }
    CWindowDC(const CWindowDC&) = delete;
    CWindowDC& operator=(const CWindowDC&) = delete;
    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }
    HDC m_hDC = nullptr;

  private:
    HWND m_hWnd;
};
