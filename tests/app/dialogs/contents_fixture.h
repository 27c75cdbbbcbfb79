#pragma once
// The modal windows' contents through the App, with a data folder of its own (the
// languages folder lives there) and English as the current language again after each
// test; helpers to find a window's items.

#include "../app_fixture.h"

#include "lang/languages.h"
#include "model/temp_folder.h"
#include "support/environment.h"

#include <filesystem>
#include <optional>
#include <string>

namespace pentilay::testing {

class ContentsFixture : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        environment_.emplace("APPDATA", (root_ / "appdata").string());
    }
    void TearDown() override {
        AppFixture::TearDown();
        set_language("en");
        environment_.reset();
    }

    Settings settings() const { return engine->settings.get(); }

    // The item labelled `label` in the row of the item labelled `row` (their vertical
    // centres within a few points of each other).
    UiItem in_row_of(std::string_view row, std::string_view label) const {
        const float centre = ui->item(row).rect.GetCenter().y;
        for (const UiItem& item : ui->items(label)) {
            if (std::abs(item.rect.GetCenter().y - centre) < 6) return item;
        }
        throw UiDriverError("no \"" + std::string(label) + "\" in the row of \"" + std::string(row) + "\"");
    }

    TempFolder root_;
    std::optional<ScopedEnvironment> environment_;
};

} // namespace pentilay::testing
