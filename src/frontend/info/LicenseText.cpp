/*
 * Keeps the licence text as a constant in the program and offers it in two ways: directly through
 * text(), or as a named text resource after install(). Lines that begin with two spaces continue
 * the entry above, which is the mark LicensePager::paginate looks for when it chooses where a page
 * may end, so a new entry must start without indentation.
 */
#include "frontend/info/LicenseText.h"

#include <string>

#include "platform/scene/Resources.h"

namespace ringshot {

namespace {

// Lines are kept short: the page draws them unwrapped. Keep this list in step with tools/packages.txt
// when a library is added to or dropped from what the game links.
constexpr std::string_view kText =
    "Ringshot \xE2\x80\x94 all rights reserved by its authors\n"
    "\n"
    "Ringshot uses these libraries and fonts:\n"
    "SDL2: zlib licence. (C) 1997-2021 Sam Lantinga\n"
    "libepoxy: MIT licence. (C) 2013-2014 Intel Corporation\n"
    "glm: MIT licence. (C) 2005 G-Truc Creation\n"
    "stb: public domain or MIT licence. Sean Barrett\n"
    "Inter font: SIL Open Font License 1.1.\n"
    "  (C) 2016 The Inter Project Authors\n"
    "DejaVu fonts: DejaVu fonts licence (Bitstream Vera\n"
    "  licence, changes in the public domain).\n"
    "  (C) 2003 Bitstream, Inc.\n"
    "FreeType: FreeType License. (C) 1996-2022 David\n"
    "  Turner, Robert Wilhelm and Werner Lemberg\n"
    "HarfBuzz: MIT licence. (C) its authors\n"
    "OpenAL Soft: GNU LGPL 2 or later. (C) its authors;\n"
    "  linked as a shared library you may replace.\n"
    "SQLite: public domain. D. Richard Hipp\n"
    "OpenXR loader: Apache License 2.0.\n"
    "  (C) 2017-2021 The Khronos Group Inc.\n"
    "libcurl: curl licence. (C) 1996-2023 Daniel Stenberg\n"
    "nlohmann-json: MIT licence. (C) 2013-2022 Niels Lohmann\n"
    "ICU: Unicode licence. (C) Unicode, Inc. and others\n"
    "libpq: PostgreSQL licence. (C) 1996-2019 PostgreSQL\n"
    "  Global Development Group, (C) 1994 The Regents of\n"
    "  the University of California\n"
    "OpenSSL: Apache License 2.0.\n"
    "  (C) 1998-2020 The OpenSSL Project Authors\n";

}  // namespace

// The view points at a string literal, so it stays valid for the whole run and needs no owner.
std::string_view LicenseText::text() {
    return kText;
}

void LicenseText::install() {
    // A resource already registered under this name wins, which also makes a repeated call
    // harmless. The new resource is built from its own copies of the name and text.
    if (!Resources::Load<TextAsset>(kResourceName))
        Resources::addText(std::string(kResourceName), std::string(kText));
}

}  // namespace ringshot
