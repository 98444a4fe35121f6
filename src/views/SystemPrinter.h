#pragma once
// The printer every print of the program goes to: the desktop's default
// printer (a PDF file when the desktop has none). One for the whole
// program, so that what the reader chose (the printer in the dialog, the
// orientation in the preview) holds for the next print too.

class QPrinter;

QPrinter &SystemPrinter();
