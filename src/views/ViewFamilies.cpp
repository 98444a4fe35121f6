#include "views/ViewFamilies.h"

#include "controls/ControlFamilies.h"

void registerHtmlFamily();  // HtmlFamily.cpp: "html"
void registerTreeFamily();  // TreeFamily.cpp: "tree", "tree_ex"

void registerViewFamilies() {
    static const bool registered = [] {
        registerControlFamilies();
        registerHtmlFamily();
        registerTreeFamily();
        return true;
    }();
    (void)registered;
}
