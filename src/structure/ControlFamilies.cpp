// Every family of controls the program builds registers here, once.
// Each register* function lives with its family's controls.

void registerHtmlFamily();      // content/HtmlFamily.cpp: "html"
void registerTreeFamily();      // content/TreeFamily.cpp: "tree", "tree_ex"
void registerInputFamily();     // SkinControl/InputFamily.cpp: edit, combo, check, radio, spin, track, progress, list boxes

void registerControlFamilies() {
    registerHtmlFamily();
    registerTreeFamily();
    registerInputFamily();
}
