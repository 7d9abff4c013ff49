/*
 * Finds installed fonts by name or by character and opens them as faces. The free functions share
 * one Catalogue, which locks, looks in its memory and searches just on a miss. A name is first
 * compared with the fonts' own names, and then handed to fontconfig, which sorts the fonts by
 * nearness. A missing character is sought in a similar list, sorted for the preferred face. Both
 * ways end in Open, which keeps one face for each file and index, so faces can be compared by
 * address.
 */
#include "host/pdf/fonts/installed_fonts.h"

#include <fontconfig/fontconfig.h>

#include <span>

namespace ravelo::pdfhost {
namespace {

using Pattern = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;
using FontSet = std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)>;

const FcChar8* FcText(const char* text) { return reinterpret_cast<const FcChar8*>(text); }

// A null set becomes an empty span, so callers can loop over a failed sort without a check.
std::span<FcPattern*> Fonts(const FcFontSet* set) {
  return set ? std::span(set->fonts, set->nfont) : std::span<FcPattern*>();
}

bool HasName(const FcPattern* font, const char* property, const FcChar8* name) {
  FcChar8* value = nullptr;
  // A font can have several values for one property, such as its name in several languages.
  for (int i = 0; FcPatternGetString(font, property, i, &value) == FcResultMatch; ++i) {
    if (FcStrCmpIgnoreCase(value, name) == 0) return true;
  }
  return false;
}

// The configuration binds a family's metric twins as strongly as the family itself, and mere
// stand-ins weakly.
bool IsOfWantedFamily(const FcPattern* font, const FcPattern* request) {
  FcValue family;
  FcValueBinding binding = FcValueBindingWeak;
  for (int i = 0;
       FcPatternGetWithBinding(request, FC_FAMILY, i, &family, &binding) == FcResultMatch; ++i) {
    // The request must have been through Sorted, which adds the families of the rules to it. The
    // name first asked for is bound strongly, so it counts as well.
    if (binding != FcValueBindingWeak && HasName(font, FC_FAMILY, family.u.s)) return true;
  }
  return false;
}

// Asks fontconfig's record of the font, which spares opening the file of one that lacks the
// character.
bool Covers(const FcPattern* font, char32_t character) {
  FcCharSet* characters = nullptr;
  return FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) == FcResultMatch &&
         FcCharSetHasChar(characters, character);
}

class Catalogue {
 public:
  struct Match {
    const Face* face = nullptr;
    bool is_substitute = true;
  };

  static Catalogue& Get() {
    static Catalogue catalogue;
    return catalogue;
  }

  Match Find(const std::string& name) {
    const std::lock_guard lock(mutex_);
    auto known = matches_.find(name);
    // A search that found nothing is remembered as well. The lock is held throughout, and the
    // private methods count on that.
    if (known == matches_.end()) known = matches_.emplace(name, Search(name)).first;
    return known->second;
  }

  // The preferred face must come from this catalogue, since RequestLike looks up its origin and
  // throws for a stranger. That also means that the configuration was loaded, which Search alone
  // checks.
  const Face& Fallback(const Face& preferred, char32_t character) {
    const std::lock_guard lock(mutex_);
    auto kin = kin_.find(&preferred);
    if (kin == kin_.end()) kin = kin_.emplace(&preferred, Sorted(RequestLike(preferred))).first;
    for (const FcPattern* font : Fonts(kin->second.get())) {
      const Face* face = Covers(font, character) ? Open(font) : nullptr;
      // The face is asked again because its own charmap decides which glyph is drawn, and
      // fontconfig's record may differ from it.
      if (face && face->Has(character)) return *face;
    }
    return preferred;
  }

 private:
  Match Search(const std::string& name) {
    if (!config_) return {};
    const FcChar8* text = FcText(name.c_str());
    for (const FcPattern* font : Fonts(FcConfigGetFonts(config_.get(), FcSetSystem))) {
      if (HasName(font, FC_POSTSCRIPT_NAME, text) || HasName(font, FC_FULLNAME, text)) {
        // A font that has the name but cannot be opened does not end the search; another file may
        // have the same name.
        if (const Face* face = Open(font)) return {face, false};
      }
    }
    const Pattern request(FcPatternCreate(), FcPatternDestroy);
    FcPatternAddString(request.get(), FC_FAMILY, text);
    const FontSet nearest = Sorted(request);
    for (const FcPattern* font : Fonts(nearest.get())) {
      if (const Face* face = Open(font)) return {face, !IsOfWantedFamily(font, request.get())};
    }
    return {};
  }

  Pattern RequestLike(const Face& face) const {
    const std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> traits(
        FcObjectSetBuild(FC_FAMILY, FC_WEIGHT, FC_SLANT, nullptr), FcObjectSetDestroy);
    // The filter makes a new pattern with just these traits, which the caller owns. The cast is
    // for the C signature; the configuration's pattern is not changed.
    return {FcPatternFilter(const_cast<FcPattern*>(origins_.at(&face)), traits.get()),
            FcPatternDestroy};
  }

  // Every font, the nearest first. The request is completed by the configuration's rules.
  FontSet Sorted(const Pattern& request) const {
    // Both substitutions change the request in place and have to come before the sort.
    FcConfigSubstitute(config_.get(), request.get(), FcMatchPattern);
    FcDefaultSubstitute(request.get());
    FcResult result = FcResultMatch;
    // FcFalse keeps fonts that add no new characters to those before them, so one that cannot be
    // opened still has others behind it.
    return {FcFontSort(config_.get(), request.get(), FcFalse, nullptr, &result), FcFontSetDestroy};
  }

  const Face* Open(const FcPattern* font) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return nullptr;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    const auto [place, is_new] = faces_.try_emplace({reinterpret_cast<const char*>(file), index});
    // A font that Face::Open refuses stays here as null, so its file is not tried again.
    if (is_new) {
      place->second = Face::Open(place->first.first, index);
      origins_[place->second.get()] = font;
    }
    return place->second.get();
  }

  std::mutex mutex_;
  // Our own, so that a host program that uses fontconfig too is left alone.
  std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> config_{FcInitLoadConfigAndFonts(),
                                                                FcConfigDestroy};
  std::map<std::pair<std::string, int>, std::unique_ptr<Face>> faces_;  // By file and index.
  std::map<const Face*, const FcPattern*> origins_;  // These belong to the configuration.
  std::map<std::string, Match> matches_;
  std::map<const Face*, FontSet> kin_;
};

}  // namespace

const Face* FindFace(const std::string& name) {
  const Catalogue::Match match = Catalogue::Get().Find(name);
  return match.is_substitute ? nullptr : match.face;
}

const Face* FindFaceOrSubstitute(const std::string& name) {
  return Catalogue::Get().Find(name).face;
}

const Face& FaceWithCharacter(const Face& preferred, char32_t character) {
  // The face is asked first, so the usual case needs neither the catalogue's lock nor a sorted
  // list.
  return preferred.Has(character) ? preferred : Catalogue::Get().Fallback(preferred, character);
}

}  // namespace ravelo::pdfhost
