/*
 * Turns pictures gray by changing their samples where those can be had, and otherwise by changing
 * only their colour space. The samples become one byte a pixel, either straight from the decoded
 * data or by rendering the picture to a file, and then go back into the same stream. Inline images
 * are first given the entries of ordinary ones, so that both kinds share the steps for decoding
 * and storing. When no grays can be had, the original data stay.
 */
#include "companions/pellix/gray/images.h"

#include <climits>
#include <cmath>
#include <qpdf/Pl_DCT.hh>
#include <qpdf/Pl_String.hh>
#include <qpdf/QUtil.hh>

#include "companions/pellix/pdf/rendering.h"
#include "platform/files.h"

namespace ravelo::pellix {
namespace {

// Larger pictures, which real documents hardly have, keep their data and are shown gray by their
// colour space, as damaged ones are.
constexpr double kMostImageSize = 256 << 20;

// The encoder applies these before it starts. Optimized coding fits the Huffman tables to the
// picture, which saves space without changing a pixel.
struct JpegSettings : Pl_DCT::CompressConfig {
  static constexpr int kQuality = 88;

  void apply(jpeg_compress_struct* jpeg) override {
    jpeg_set_quality(jpeg, kQuality, TRUE);
    jpeg->optimize_coding = TRUE;
  }
};

// A negative size becomes 0 here, as the unsigned result would otherwise be huge.
size_t Dimension(const Object& image, const char* key) {
  return std::max(0, IntegerOf(Get(image, key)));
}

bool HasFilter(const Object& image, const char* name) {
  return Get(image, "/Filter").isOrHasName(name);
}

bool IsJpeg(const Object& image) {
  return HasFilter(image, "/DCTDecode") || HasFilter(image, "/DCT");
}

std::string StoredBytes(Object image) {
  const std::shared_ptr<Buffer> stored = image.getRawStreamData();
  return {stored->getBuffer(), stored->getBuffer() + stored->getSize()};
}

// Rows are padded to whole bytes: 5 RGB pixels of 4 bits are 60 bits, so a row takes 8 bytes. The
// size is worked out in floating point, so that absurd dimensions fail the limit instead of
// overflowing. An image's own /Decode goes before the model's ranges.
std::optional<std::string> DecodedGrays(const Object& image, const ColorModel& model) {
  const size_t width = Dimension(image, "/Width");
  const size_t height = Dimension(image, "/Height");
  const int bits = IntegerOf(Get(image, "/BitsPerComponent"));
  // Each row starts on a byte.
  const double row = std::ceil(static_cast<double>(width * model.components) * bits / CHAR_BIT);
  if (bits < 1 || !(row * static_cast<double>(height) <= kMostImageSize)) return std::nullopt;
  const std::optional<std::string> data = Decode(image, static_cast<size_t>(row) * height);
  if (!data) return std::nullopt;
  const std::vector<double> ranges = NumbersOf(Get(image, "/Decode"));
  return GraySamples(model, {*data, width, height, bits, ranges.empty() ? model.Ranges() : ranges});
}

// The picture is written as a PDF of its own and rendered to a PGM file, whose pixels follow a
// short header. The last width times height bytes are therefore the grays, and a file no longer
// than that, or a missing one, counts as a failure. The file names are fixed, so only one picture
// can be under way at a time.
std::optional<std::string> RenderedGrays(const Object& image) {
  const double pixels = static_cast<double>(Dimension(image, "/Width")) *
                        static_cast<double>(Dimension(image, "/Height"));
  if (!(pixels <= kMostImageSize)) return std::nullopt;
  WriteImagePdf(image, "image.pdf");
  if (!RenderImage("image.pdf", Shades::kGray, "image.pgm")) return std::nullopt;
  const std::string file = ReadFile(u"image.pgm").value_or("");
  const size_t size = Dimension(image, "/Width") * Dimension(image, "/Height");
  if (file.size() <= size) return std::nullopt;
  return file.substr(file.size() - size);
}

// A JPEG stays one unless a side is too long for the library. The filter has to be asked for
// before the data are replaced, because replacing them changes it. /Decode goes because the grays
// already have it worked in, and keeping it would apply it twice.
void StoreGrays(Object image, const std::string& grays) {
  const size_t width = Dimension(image, "/Width");
  const size_t height = Dimension(image, "/Height");
  if (IsJpeg(image) && std::max(width, height) <= JPEG_MAX_DIMENSION) {
    std::string jpeg;
    Pl_String sink("jpeg", nullptr, jpeg);
    JpegSettings settings;
    Pl_DCT encoder("encoder", &sink, width, height, 1, JCS_GRAYSCALE, &settings);
    encoder.writeString(grays);
    encoder.finish();
    image.replaceStreamData(jpeg, Object::newName("/DCTDecode"), Object::newNull());
  } else {
    SetData(image, grays);
  }
  Object entries = image.getDict();
  entries.replaceKey("/ColorSpace", Object::newName("/DeviceGray"));
  entries.replaceKey("/BitsPerComponent", Object::newInteger(CHAR_BIT));
  entries.removeKey("/Decode");
}

// A colour key mask lists ranges of the original samples, a matte is a colour in the original
// space, and /SMaskInData says that opacity is stored among the samples. Replacing the samples
// would break each of these.
bool MaskRefersToColors(const Object& image) {
  return Get(image, "/Mask").isArray() || Get(Get(image, "/SMask"), "/Matte").isArray() ||
         IntegerOf(Get(image, "/SMaskInData")) != 0;
}

// The channels of JPEG 2000 data, as the header of their code stream counts them; 0 without one.
size_t JpxChannels(const Object& image) {
  constexpr std::string_view kStartOfCodeStream = "\xFF\x4F\xFF\x51";
  constexpr size_t kCountOffset = 41;
  const std::string data = StoredBytes(image);
  const size_t start = data.find(kStartOfCodeStream);
  const bool whole = start != std::string::npos && start + kCountOffset < data.size();
  return whole ? static_cast<uint8_t>(data[start + kCountOffset]) : 0;
}

// An inline image's entries under the names that other images use; null when they are damaged.
Object InlineImageEntries(const Operation& operation) {
  constexpr std::pair<const char*, const char*> kLongNames[] = {{"/BPC", "/BitsPerComponent"},
                                                                {"/CS", "/ColorSpace"},
                                                                {"/D", "/Decode"},
                                                                {"/DP", "/DecodeParms"},
                                                                {"/F", "/Filter"},
                                                                {"/H", "/Height"},
                                                                {"/W", "/Width"}};
  std::string text;
  for (const QPDFTokenizer::Token& token : operation.operands) text += token.getRawValue() + ' ';
  try {
    Object entries = Object::parse("<<" + text + ">>");
    for (const auto& [short_name, long_name] : kLongNames) {
      // Only keys get their long names; values such as /RGB stay short. When both forms of a key
      // are present, the short one's value wins.
      if (entries.hasKey(short_name)) {
        entries.replaceKey(long_name, entries.removeKeyAndGetOld(short_name));
      }
    }
    return entries;
  } catch (const std::exception&) {
    return Object::newNull();
  }
}

// The length is left out because it may not fit the new data. The data must bring the white space
// that follows "ID" and their own "EI".
std::string InlineText(Object entries, const std::string& data) {
  std::string text;
  for (auto [key, value] : entries.ditems()) {
    if (key != "/Length" && key != "/L") {
      text += ' ' + Object::newName(key).unparse() + ' ' + value.unparse();
    }
  }
  return text + " ID" + data;
}

}  // namespace

void MakeImageGray(Object image, GraySpaces& spaces) {
  Object space = Get(image, "/ColorSpace");
  const ColorModel* model = ModelOfSpace(space);
  // Only JPEG 2000 data may keep their colour space to themselves.
  if (space.isNull() && HasFilter(image, "/JPXDecode")) {
    const size_t opacity_channels = IntegerOf(Get(image, "/SMaskInData")) != 0 ? 1 : 0;
    // Opacity is no part of the colour: 4 channels, one of them opacity, give RGB. Without a
    // header, 0 less 1 wraps to a huge count, for which there is no model.
    model = ModelOfCount(JpxChannels(image) - opacity_channels);
  } else if (!model) {
    image.getDict().replaceKey("/ColorSpace", spaces.Counterpart(space));
    return;
  }
  std::optional<std::string> grays;
  if (!MaskRefersToColors(image)) {
    const bool beyond_qpdf = HasFilter(image, "/JPXDecode") || (IsJpeg(image) && !CanDecode(image));
    // The model can be null only for JPEG 2000 data, which take the first way and do not need it.
    grays = beyond_qpdf ? RenderedGrays(image) : DecodedGrays(image, *model);
  }
  if (grays) {
    StoreGrays(image, *grays);
  } else if (model) {
    image.getDict().replaceKey("/ColorSpace", spaces.ViewOf(*model));
  }
}

std::string GrayInlineImage(const Operation& entries, const Operation& data,
                            const Object& resources, GraySpaces& spaces) {
  Object dictionary = InlineImageEntries(entries);
  Object space = Get(dictionary, "/ColorSpace");
  Object named = Get(Get(resources, "/ColorSpace"), NameOf(space));
  const ColorModel* model = ModelOfSpace(named.isNull() ? space : named);
  // Only a space written out in the image is replaced here. One that is named in the resources
  // keeps its name, and the text stays as it is.
  if (!model && space.isArray()) {
    dictionary.replaceKey("/ColorSpace", spaces.Counterpart(space));
    return InlineText(dictionary, data.text);
  }
  if (!model || data.operands.empty()) return entries.text + data.text;

  QPDF holder;
  holder.emptyPDF();
  holder.setSuppressWarnings(true);
  Object image = holder.newStream();
  // The image shares this dictionary, so what StoreGrays changes in the image also shows in the
  // text written at the end. The holder must live until then, as it owns the stream.
  image.replaceDict(dictionary);
  image.replaceStreamData(data.operands[0].getValue(), Get(dictionary, "/Filter"),
                          Get(dictionary, "/DecodeParms"));
  const std::optional<std::string> grays = DecodedGrays(image, *model);
  if (!grays) return entries.text + data.text;

  // In hexadecimal, no bytes can be mistaken for the image's end.
  StoreGrays(image, *grays);
  // Filters are undone from first to last, so the hexadecimal one has to lead.
  dictionary.replaceKey(
      "/Filter", Object::newArray({Object::newName("/ASCIIHexDecode"), Get(image, "/Filter")}));
  return InlineText(dictionary, ' ' + QUtil::hex_encode(StoredBytes(image)) + "> EI");
}

}  // namespace ravelo::pellix
