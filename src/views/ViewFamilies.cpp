/*
 * Registers the control families and then the html, html_grid and tree view families, at most once
 * per run, through a static initialised on first call.
 */
#include "views/ViewFamilies.h"

#include "controls/ControlFamilies.h"

void registerHtmlFamily();  // HtmlFamily.cpp: "html"
void registerHtmlGridFamily();  // HtmlGridFamily.cpp: "html_grid"
void registerTreeFamily();  // TreeFamily.cpp: "tree", "tree_ex"

void registerViewFamilies() {
    static const bool registered = [] {
        registerControlFamilies();
        registerHtmlFamily();
        registerHtmlGridFamily();
        registerTreeFamily();
        return true;
    }();
    (void)registered;
}
