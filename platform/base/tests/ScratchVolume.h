// A small file system of its own for one test, so that operations cross a file-system
// boundary and a full disk is real: a tmpfs of the given size where the test may mount one,
// else a FAT image mounted through FUSE (fusefat), else none (`ok()` false, `why()` says
// why). Unmounted and removed at the end.
#pragma once

#include "TempFolder.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>

class ScratchVolume {
  public:
    // `megabytes` of space; `kind` "tmpfs", "vfat" or "" for the first that works.
    // MQ_SCRATCH_VOLUME (tmpfs or vfat) picks the kind when the test does not.
    explicit ScratchVolume(int megabytes, std::string kind = "") : m_megabytes(megabytes) {
        if (kind.empty() && std::getenv("MQ_SCRATCH_VOLUME"))
            kind = std::getenv("MQ_SCRATCH_VOLUME");
        m_mount = m_dir / "mnt";
        std::filesystem::create_directories(m_mount);
        if ((kind.empty() || kind == "tmpfs") && Mount("tmpfs", false))
            return;
        if ((kind.empty() || kind == "vfat") && Mount("vfat", false))
            return;
        if (m_why.empty())
            m_why = "cannot mount a second file system here";
    }
    ~ScratchVolume() { Unmount(); }
    ScratchVolume(const ScratchVolume&) = delete;
    ScratchVolume& operator=(const ScratchVolume&) = delete;

    bool ok() const { return !m_kind.empty(); }
    const std::string& why() const { return m_why; }
    const std::string& kind() const { return m_kind; }
    const std::string& path() const { return m_mount; }
    std::string operator/(const std::string& rel) const { return m_mount + "/" + rel; }

    // Mounts the volume again, read-only (its contents kept). False when that cannot be done.
    bool MakeReadOnly() {
        if (m_kind == "tmpfs")
            return Run("mount -o remount,ro " + m_mount);
        if (m_kind == "vfat") {
            Unmount();
            return Mount("vfat", true);
        }
        return false;
    }

    // The medium is pulled out: the FUSE server this volume started is stopped, so every
    // further access fails as on a card taken out of its reader. Only for "vfat".
    bool Pull() {
        if (m_kind != "vfat")
            return false;
        const std::string image = m_dir / "volume.img";
        for (const auto& e : std::filesystem::directory_iterator("/proc")) {
            const std::string pid = e.path().filename().string();
            if (pid.find_first_not_of("0123456789") != std::string::npos)
                continue;
            std::string cmd = ReadAll(e.path().string() + "/cmdline");
            for (auto& ch : cmd)
                if (ch == '\0')
                    ch = ' ';
            if (cmd.rfind("fusefat", 0) == 0 && cmd.find(" " + image + " ") != std::string::npos) {
                kill(pid_t(std::stol(pid)), SIGKILL);
                m_pulled = true;
                return true;
            }
        }
        return false;
    }
    // After Pull: the card is put back (mounted again from its image).
    bool PutBack() {
        Unmount();
        return Mount("vfat", false);
    }

  private:
    static bool Run(const std::string& command) {
        return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
    }
    bool Mount(const std::string& kind, bool readOnly) {
        if (kind == "tmpfs") {
            if (!Run("mount -t tmpfs -o size=" + std::to_string(m_megabytes) + "m,mode=0777 tmpfs " +
                     m_mount))
                return false;
        } else {
            if (!Run("command -v mkfs.vfat") || !Run("command -v fusefat") ||
                !std::filesystem::exists("/dev/fuse")) {
                m_why = "no tmpfs mount permitted and mkfs.vfat, fusefat or /dev/fuse missing";
                return false;
            }
            const std::string image = m_dir / "volume.img";
            if (!std::filesystem::exists(image) &&
                !Run("mkfs.vfat -C " + image + " " + std::to_string(m_megabytes * 1024)))
                return false;
            if (!Run("fusefat -o " + std::string(readOnly ? "ro" : "rw+") + " " + image + " " + m_mount)) {
                m_why = "mounting a FUSE file system is not permitted here";
                return false;
            }
        }
        m_kind = kind;
        return true;
    }
    void Unmount() {
        if (m_kind == "tmpfs")
            Run("umount " + m_mount);
        else if (m_kind == "vfat")
            Run(std::string(m_pulled ? "fusermount -u -z " : "fusermount -u ") + m_mount);
        m_pulled = false;
        m_kind.clear();
    }

    TempFolder m_dir;
    int m_megabytes = 0;
    std::string m_mount;
    std::string m_kind;
    std::string m_why;
    bool m_pulled = false;
};
