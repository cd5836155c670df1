// credits_page: the main menu's credits: the logo header at the top and, in the middle, a panel with a close
// button, the title and the rich-text credits: the translations, the fonts, libraries and tools the game
// ships or is built with (as their licences ask), and the sounds and music. Main thread, inside the
// "Main menu" window.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "model/core/translations.hpp"
#include "presenter/state/presenter_context.hpp"
#include "presenter/values/vector2.hpp"

namespace korvella {

inline const TranslatableText TEXT_CREDITS_TITLE{3133721717110565858, "Credits"};
// Written with the indentation of the code; each line loses its common indentation before the lookup.
inline const TranslatableText TEXT_CREDITS_BODY{3133715872341864658, R"(
            Sincere thanks to:

            [b]Translators[/b]
            {translators}

            [b]Early beta testers[/b]
            {beta_testers}

            [b]Font work[/b]
            {font_work}

            [b]Korvella game[/b]
            the Korvella makers

            [b]Soundtrack[/b]
            {soundtrack}

)"};

// The four lists, one entry a line, each line starting with a space. Not translated.
std::vector<std::pair<std::string, std::string>> credits_placeholders();
// The credits body with its indentation removed, translated and its placeholders filled.
std::string credits_text();

void build_credits_page(PresenterContext& presenter_ctx, Vector2 display, double scale);
// The logo header at the top, centred.
void build_logo_header(Vector2 display, double scale);

}  // namespace korvella
