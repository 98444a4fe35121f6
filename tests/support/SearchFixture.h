#pragma once
// The smallest search-window description with every object the window looks
// up. The main window builds its search window at start, so every fixture
// manual that starts a main window carries one; without it the start would
// report the missing file and controls.

inline constexpr const char *kMinimalSearchStructure =
    "[search]\r\ntype=form\r\ncaption=Search\r\nwidth=400\r\nheight=400\r\n"
    "[query_panel]\r\ntype=panel\r\nalign=top\r\nheight=150\r\n"
    "[edit_find]\r\ntype=edit_box\r\nmaster=query_panel\r\naction=find_slovo\r\n"
    "[but_find]\r\ntype=button\r\nmaster=query_panel\r\ncaption=Find\r\naction=find_slovo\r\n"
    "[radio_all]\r\ntype=r_button\r\nmaster=query_panel\r\ncheck=1\r\n"
    "[radio_chap]\r\ntype=r_button\r\nmaster=query_panel\r\n"
    "[radio_curent]\r\ntype=r_button\r\nmaster=query_panel\r\n"
    "[progress]\r\ntype=progress_bar\r\nmaster=query_panel\r\n"
    "[label_status]\r\ntype=label\r\nmaster=query_panel\r\n"
    "[panel_results]\r\ntype=parent_panel\r\nalign=client\r\n"
    "[list_rez]\r\ntype=list_box\r\nmaster=panel_results\r\nalign=client\r\n";
