// The front end's pictures the build draws: the logo and the turning circle of the menus'
// header, the loading screen's picture, the wizard pages' calm background, the row of
// language flags, and the main menu's slideshow of course views (morning to evening, water,
// trees), large enough to pan and zoom over at 1920 x 1080.
// Tool code; any thread.
#pragma once

#include "VZSkinCanvas.h"

namespace VZR::SkinArt {

// 1024 x 364, transparent: the game's name over a soft shadow.
Canvas DrawMenuLogo();
// 512 x 512, transparent: faint rings and dimples; the header draws it four times, offset.
Canvas DrawMenuCircle();
// A course view, 0 .. kCourseViewCount - 1, at the size given.
constexpr int kCourseViewCount = 6;
Canvas DrawCourseView(int view, int width, int height);
// 1024 x 768: the loading screen's picture.
Canvas DrawLoadingPicture();
// 1024 x 768: the wizard pages' background, quiet enough for a panel over it.
Canvas DrawWizardBackground();
// 1024 x 80: eight flags side by side, by language index (English, French, German, Italian,
// Spanish, Russian, Hungarian, Czech).
Canvas DrawLanguageFlags();

}  // namespace VZR::SkinArt
