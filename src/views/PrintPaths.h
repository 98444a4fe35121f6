#pragma once
// The ways a page view's page reaches paper.

class THtmlViewer;

// The print dialog (pages 1 to the page's count, all proposed), then the
// pages chosen onto the printer the dialog set up, or into the PDF file a
// script answered with. A cancelled dialog prints nothing; a file that
// cannot be written is told to the reader.
void PrintHtml(THtmlViewer &viewer);
