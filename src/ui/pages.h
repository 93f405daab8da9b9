// Text pages: help, the function list and the title page.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/menu.h"

using PageLines = std::vector<std::string>;

void AddPageLine(PageLines& list, std::string_view text);
// Shows the page over the screen, waits for a key or button, restores the
// screen; the list is empty afterwards.
void ShowPage(MenuBar& bar, PageLines& list, std::string_view footer);
// The page commands: codes 3-9 (help), 49 (functions).
void ShowHelpPage(MenuBar& bar, int code);
void ShowFunctionList(MenuBar& bar);
void ShowTitlePage(MenuBar& bar);

// The lines of those pages; help codes other than 3-9 have none.
PageLines HelpPageLines(int code);
PageLines FunctionListLines();
PageLines TitlePageLines();
