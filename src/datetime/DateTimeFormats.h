#pragma once

// Texts and date-time values both ways: file times, the shot-time parser, the template language.
#include "datetime/FileTime.h"
#include "datetime/ShotTimeParser.h"
#include "datetime/TemplateFormatter.h"
