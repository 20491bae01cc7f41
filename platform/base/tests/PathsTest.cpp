#include "platform/base/Paths.h"

#include "TempFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Sets environment variables for one test and puts the old values back.
class EnvGuard {
  public:
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        m_saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvGuard() {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

TEST(Paths, ExecutableFolderHoldsTheTestProgram) {
    const std::string folder = GetExecutableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder[0], '/');
    EXPECT_EQ(access((folder + "/test_base_paths").c_str(), X_OK), 0) << folder;
}

TEST(Paths, XdgFolders) {
    TempFolder t;
    const std::string home = t.Mkdir("home");
    const std::string config = t.Mkdir("config");
    EnvGuard env;
    env.Set("HOME", home.c_str());
    env.Set("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(GetConfigFolder(), home + "/.config");
    EXPECT_EQ(GetDesktopFolder(), home + "/Desktop");
    EXPECT_EQ(GetDocumentsFolder(), home);

    env.Set("XDG_CONFIG_HOME", "relative/ignored");
    EXPECT_EQ(GetConfigFolder(), home + "/.config");

    env.Set("XDG_CONFIG_HOME", config.c_str());
    EXPECT_EQ(GetConfigFolder(), config);
    t.Write("config/user-dirs.dirs", "# written by a tool\n"
                                     "XDG_DESKTOP_DIR=\"$HOME/デスクトップ\"\n"
                                     "XDG_DOCUMENTS_DIR=\"/data/My\\\"Docs/\"\n"
                                     "XDG_MUSIC_DIR=\"$HOME/Music\"\n");
    EXPECT_EQ(GetDesktopFolder(), home + "/デスクトップ");
    EXPECT_EQ(GetDocumentsFolder(), "/data/My\"Docs");

    t.Write("config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"relative\"\nXDG_DOCUMENTS_DIR=\"$HOMEx\"\n");
    EXPECT_EQ(GetDesktopFolder(), home + "/Desktop") << "relative entries are ignored";
    EXPECT_EQ(GetDocumentsFolder(), home);

    env.Set("XDG_RUNTIME_DIR", "/run/user/4242");
    EXPECT_EQ(GetRuntimeFolder(), "/run/user/4242");
    env.Set("XDG_RUNTIME_DIR", "not/absolute");
    EXPECT_EQ(GetRuntimeFolder(), "");
    env.Set("XDG_RUNTIME_DIR", nullptr);
    EXPECT_EQ(GetRuntimeFolder(), "");
}

} // namespace
