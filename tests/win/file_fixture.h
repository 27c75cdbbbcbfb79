#pragma once
// Files written for one test into a fresh folder, named by UTF-8 paths as the
// program's file dialogs hand them over.

#include "model/temp_folder.h"
#include "win/shell.h"

#include <gtest/gtest.h>

#include <string>

namespace pentilay::testing {

class FileFixture : public ::testing::Test {
protected:
    // The path of `name` in the folder, whether or not the file exists.
    std::string path_of(const char* name) const { return from_wide((folder / name).wstring()); }
    // Writes the file and returns its path.
    std::string write(const char* name, const std::string& bytes) const {
        write_bytes(folder / name, bytes);
        return path_of(name);
    }

    TempFolder folder;
};

} // namespace pentilay::testing
