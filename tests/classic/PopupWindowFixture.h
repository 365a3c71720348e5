// A popup window owned by a test form, with the default font and a white
// background: the start of the tests of the window's painting and mouse handling.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "HTMLPopupWindow.h"
#include "support/PopupTestSupport.h"

namespace htmlpopup {

class PopupWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureWidgetApplication();
        form = std::make_unique<TestForm>();
        window = new THTMLPopupWindow(form.get());
        window->SetFont(TFont{});
        window->SetColor(clWhite);
    }
    void TearDown() override { form.reset(); }

    std::unique_ptr<TestForm> form;
    THTMLPopupWindow* window = nullptr;  // owned by the form
};

}  // namespace htmlpopup
