// The control gallery of platform-demo: one window with every common control, each showing
// Latin and Chinese text, so that a screenshot shows at a glance how the controls look.
#pragma once

// Runs the gallery window until it is closed; with shot, writes its picture to that PNG file
// once it has painted, and returns (0 when the file was written).
int RunGallery(const char* shot);
