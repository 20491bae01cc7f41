#include "browser/shell/DpofCardSync.h"

#include "browser/shell/DpofCard.h"
#include "browser/shell/DriveMonitor.h"
#include "browser/shell/PrintOrder.h"
#include "platform/base/Files.h"

CDpofCardSync::CDpofCardSync(HINSTANCE texts, IDpofReporter* reporter)
    : m_texts(texts), m_reporter(reporter) {
    m_locator = [] {
        CDriveMonitor monitor(nullptr, 0);
        std::string buffer;
        monitor.Start(buffer, FALSE, 0, 0, 1);
        return buffer == kNoCardText ? std::string() : buffer;
    };
}

DpofSyncResult CDpofCardSync::Sync(const std::string& cardFolder, CPrintOrder* order) {
    const std::string folder = cardFolder.empty() && m_locator ? m_locator() : cardFolder;
    if (folder.empty())
        return DpofSyncResult::NoCard;
    // The folder that changed may be one that was just removed: its card is the one that
    // holds the nearest folder still there.
    std::string existing = folder;
    while (!IsFolder(existing) && existing != "/" && !existing.empty() &&
           ParentFolder(existing) != existing && ParentFolder(existing) != ".")
        existing = ParentFolder(existing);
    const std::string root = FindCardRoot(existing);
    std::string path;
    const FileError where = LocateOrderFile(root, path);
    if (where == FileError::NotFound || where == FileError::PathNotFound)
        return DpofSyncResult::NoOrder;

    CPrintOrder own;
    if (m_probe)
        own.SetFormatProbe(m_probe);
    CPrintOrder* use = order && !order->GetEntries().empty() && order->GetCardRoot() == root ? order : &own;
    if (use == &own && !own.Read(root, m_reporter))
        return DpofSyncResult::Failed;
    if (use->PurgeMissing() == 0)
        return DpofSyncResult::InStep;
    return use->Write(m_texts, m_reporter) == DpofWriteResult::Written ? DpofSyncResult::Rewritten
                                                                       : DpofSyncResult::Failed;
}
