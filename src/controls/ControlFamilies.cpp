#include "controls/ControlFamilies.h"

// Each register* function lives with its family's controls.
void registerButtonFamily();       // ButtonFamily.cpp: "button", "sp_button"
void registerPanelFamily();        // PanelFamily.cpp: "panel", "parent_panel"
void registerScrollBoxFamily();    // ScrollBoxFamily.cpp: "scroll_box"
void registerSplitterFamily();     // SplitterFamily.cpp: "split"
void registerLabelFamily();        // LabelFamily.cpp: "label"
void registerInputFamily();        // InputFamily.cpp: edit, combo, check, radio, spin, track, progress, list boxes
void registerGridFamily();         // GridFamily.cpp: "grid"
void registerDiagramFamily();      // DiagramFamily.cpp: "diagram"
void registerPlaceholderFamily();  // PlaceholderFamily.cpp: the types still to come

void registerControlFamilies() {
    static const bool registered = [] {
        registerButtonFamily();
        registerPanelFamily();
        registerScrollBoxFamily();
        registerSplitterFamily();
        registerLabelFamily();
        registerInputFamily();
        registerGridFamily();
        registerDiagramFamily();
        registerPlaceholderFamily();
        return true;
    }();
    (void)registered;
}
