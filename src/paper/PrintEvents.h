#pragma once
// What a print job tells its caller while it runs, and what it asks of it.

#include <functional>

class QPainter;

// Raised with 0 while the document is being formatted and with each page's
// number (from 1) before that page is produced; setting StopPrinting ends
// the job there.
using TPageEvent = std::function<void(int NumPage, bool &StopPrinting)>;

// Called while each page is drawn, after its text: the page's canvas (in the
// page's own 96-dpi units, origin at the printable area's top-left), its
// number and the printable width and height. Setting StopPrinting ends the
// job after this page.
using TPagePrinted = std::function<void(QPainter &Canvas, int NumPage, int W, int H, bool &StopPrinting)>;

// How a document is printed.
struct PrintSetup {
    double PrintScale = 1.0;  // 1 is normal size; 1.25 prints at 80 %
    TPagePrinted OnPrintHeader;
    TPageEvent OnPageEvent;
};
