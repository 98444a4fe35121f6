#pragma once
// How the manual's controls are placed: the alignment, anchors and size
// constraints of the platform the manuals were written for. Qt's box layouts
// never place these controls; this layer does.
//
// - Aligned children (top, bottom, left, right, client) of one container are
//   stacked in the order they were created: each takes its side of the space
//   the earlier ones left; a client-aligned child fills what remains.
// - Anchors keep a child's distances to the parent's edges: with left and
//   right anchors it stretches, with right alone it moves, and so on. The
//   distances are those the child had when its bounds or anchors were last set.
// - Constraints clamp the size a child may be given (0 = no limit).
// - A container relayouts its children whenever it is resized.

#include "base/Align.h"

#include <QFlags>
#include <QRect>

class QWidget;

namespace Layout {

enum Anchor { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
Q_DECLARE_FLAGS(Anchors, Anchor)

struct Constraints {
    int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
};

// Places the widget under this layout (once, when it is created in its
// container): default anchors left|top, no alignment, no constraints.
void manage(QWidget *widget);

void setAlign(QWidget *widget, TAlign align);
TAlign align(const QWidget *widget);

void setAnchors(QWidget *widget, Anchors anchors);
Anchors anchors(const QWidget *widget);

void setConstraints(QWidget *widget, const Constraints &constraints);
Constraints constraints(const QWidget *widget);

// Moves and sizes the widget as a program does (the "left", "top", "width",
// "height" keys, ApplyAnchor): constraints apply, the anchor distances are
// taken anew, and the parent realigns its aligned children.
void setBounds(QWidget *widget, const QRect &bounds);
void setLeft(QWidget *widget, int left);
void setTop(QWidget *widget, int top);
void setWidth(QWidget *widget, int width);
void setHeight(QWidget *widget, int height);

// Lays the container's managed children out again (aligned ones stacked in
// creation order, anchored ones kept at their distances).
void realign(QWidget *container);

// Suspends and resumes realigning of a container while many children change
// (the loader builds a whole page this way); resuming realigns once.
void disableAlign(QWidget *container);
void enableAlign(QWidget *container);

}  // namespace Layout

Q_DECLARE_OPERATORS_FOR_FLAGS(Layout::Anchors)
