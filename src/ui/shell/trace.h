#pragma once
// The trace for scripts and tests: with VYK2_TRACE=FILE, each line the
// program reports is appended to FILE as "<ms since start>\t<text>".
#include <QString>

void traceProgramme(const QString& ligne);
