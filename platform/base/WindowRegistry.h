// The per-user registry of top-level windows that carry a property: a folder beside the
// instance locks with one entry per (property, process, window). Entries of processes that
// are gone are removed when met. Property names compare without regard to case.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RegisteredWindow {
    std::string property; // case-folded
    long pid = 0;
    uint64_t handle = 0;
    std::string endpoint;
};

class CWindowRegistry {
  public:
    // The registry folder (made when missing); empty when it cannot be made safely.
    static std::string Folder();

    // Publishes a window of this process under `property`, with this process's endpoint.
    static bool Publish(const std::string& property, uint64_t handle);
    static void Withdraw(const std::string& property, uint64_t handle);
    // Every entry of one window of this process (it was destroyed).
    static void WithdrawWindow(uint64_t handle);
    // Every entry of this process.
    static void WithdrawAll();

    // Live windows published under `property`, oldest first.
    static std::vector<RegisteredWindow> Find(const std::string& property);
    // The window of another process with this handle.
    static bool FindHandle(uint64_t handle, RegisteredWindow* out);
};

// ASCII case fold used for property names.
std::string FoldPropertyName(const std::string& name);
