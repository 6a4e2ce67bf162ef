#pragma once
// Where this desktop may hold the companion program: its own per-user
// settings ($XDG_CONFIG_HOME/Tavelmor/tavelmor.ini, "Path" at the top or in
// the section "Tavelmor") and the user's removable media
// (/media/USER/*, /run/media/USER/*).
#include "core/exchange/tavelmor/lien_tavelmor.h"

TsourcesTavelmor sourcesTavelmor(const std::string& repertoireTavelmor);
