/*
 * Checks how the data folder is chosen: a folder given on the command line wins, an empty string
 * falls back to the user's data location, and the chosen folder is created. Failure to create it
 * is logged.
 */
#include "engine/services/DataDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "TempDir.h"

TEST(DataDirectory, TheCommandLineFolderWinsAndIsCreated) {
    TempDir dir;
    Engine::Log log(false);
    EXPECT_EQ(Engine::ResolveDataDirectory((dir / "run/data").string(), log), dir / "run/data");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "run/data"));
}

TEST(DataDirectory, DefaultsToTheUsersPreferenceFolder) {
    TempDir dir;
    const char* previous = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer that getenv returned.
    std::string saved = previous ? previous : "";
    setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    Engine::Log log(false);
    std::filesystem::path resolved = Engine::ResolveDataDirectory("", log);
    // Restored before the expectations, and unset again if it was unset before, so later tests see
    // the original environment.
    if (previous)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(resolved, dir / "Tarvex/DunkDash/");
    EXPECT_TRUE(std::filesystem::is_directory(resolved));
}

TEST(DataDirectory, AFolderThatCannotBeCreatedIsLogged) {
    TempDir dir;
    // A regular file as the parent makes creating the folder fail whatever the user's permissions
    // are.
    WriteFile(dir / "file", "not a folder");
    Engine::Log log(false);
    Engine::ResolveDataDirectory((dir / "file/data").string(), log);
    EXPECT_TRUE(log.Contains("cannot create", Engine::LogLevel::Error));
}
