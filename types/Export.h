// What the shared library shows of itself: everything is hidden unless marked
// HTMLPOPUP_EXPORT, which the public API is (the Qt popup, the classic
// component and the classes its properties refer to). A static library ignores
// it.
#pragma once

#define HTMLPOPUP_EXPORT __attribute__((visibility("default")))
// What an exported class keeps to itself (its private implementation).
#define HTMLPOPUP_HIDDEN __attribute__((visibility("hidden")))
