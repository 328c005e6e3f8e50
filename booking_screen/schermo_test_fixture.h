#pragma once
// The booking screen started on workstation 1 over a fresh data folder; the
// pinned day, the globals and any planted failure put back afterwards, so
// that no test leaks into the next.
#include <gtest/gtest.h>

#include <optional>

#include "booking_screen/RIVizivNDT.h"
#include "core/globals.h"
#include "core/modifica.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "testsupport/test_data_folder.h"

namespace booking_screen::test {

class SchermoPrenotazione : public ::testing::Test {
protected:
    ~SchermoPrenotazione() override {
        core::FallisciAlPasso("");
        files::SetFixedNow(std::nullopt);
        core::ResetGlobals();
    }
    RIVizivNDT& Start() {
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
        return ui.start<RIVizivNDT>();
    }

    TestDataFolder data;
    forms::HeadlessDriver ui;
    RIVizivNDT& screen = Start();
};

}  // namespace booking_screen::test
