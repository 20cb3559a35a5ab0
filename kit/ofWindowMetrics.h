#pragma once
// How the window's size in pixels maps to the window library's points.

// Drawing-surface pixels per window point, measured once at creation by
// whole-number division; at least 1.
inline int ofPixelRatio(int surfaceWidth, int pointsWidth) {
    const int ratio = pointsWidth > 0 ? surfaceWidth / pointsWidth : 1;
    return ratio < 1 ? 1 : ratio;
}

// The size in points that gives `pixels` on a surface of `ratio`.
inline int ofPointsFor(int pixels, int ratio) { return pixels / ratio; }
