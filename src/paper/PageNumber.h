#pragma once
// The page-number header drawn on printed pages.

class QPainter;

// The page's number at the top right of the page: Arial 8, its right end
// 5 units from the right edge less its width times the print scale, its top
// at 30 times the print scale plus 10 (both rounded, halves to even).
void DrawPageNumber(QPainter &canvas, int page, int width, double printScale);
