// Writes every picture and sound of the game into one directory, the same bytes every run.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "art/art.h"
#include "art/icon.h"
#include "assets/atlas.h"
#include "core/bmp.h"
#include "core/palette.h"
#include "core/png.h"
#include "sound/effects.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
    return 2;
  }
  try {
    const std::filesystem::path dir(argv[1]);
    std::filesystem::create_directories(dir / "sounds");
    std::filesystem::create_directories(dir / "icons");
    const Palette& pal = Palette::shared();

    Indexed atlas(assets::kAtlasW, assets::kAtlasH, pal);
    drawShipStrip(atlas, pal);
    drawRocks(atlas, pal);
    drawExplosion(atlas, pal);
    drawPrizes(atlas, pal);
    // Wreck before the captions: the last wreck strip reaches the captions' top rows.
    drawWreck(atlas, pal);
    drawHud(atlas, pal);
    writeBmp((dir / "atlas.bmp").string(), atlas);

    const Indexed backdrop = makeBackdrop(pal);
    writeBmp((dir / "backdrop.bmp").string(), backdrop);
    writeBmp((dir / "birth.bmp").string(), makeBirth(backdrop, atlas, pal));
    writeBmp((dir / "about.bmp").string(), makeAbout(pal));
    writeBmp((dir / "results.bmp").string(), makeResultsPicture(pal));
    writeBmp((dir / "ok.bmp").string(), makeOkButton(pal));

    // The desktop icons: installed, not carried in the program.
    for (int size : kIconSizes)
      writePng((dir / "icons" / (std::to_string(size) + ".png")).string(), makeIcon(size));

    for (const Effect& e : makeEffects())
      writeWav((dir / "sounds" / e.file).string(), e.format, e.samples);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vantor_assetgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
