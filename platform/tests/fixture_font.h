// The icon font tests' fixture font, made available by its family name
// "Adorio Fixture": an em of 1024 units, ascent plus descent 1000, every
// character advancing 600.
#pragma once

namespace platform::tests {

// Adds the font to this process's fonts once; safe to call from every test.
void UseFixtureFont();

}  // namespace platform::tests
