#include "host/pdf/writing.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/QUtil.hh>
#include <vector>

#include "host/pdf/errors.h"
#include "host/pdf/file_identifier.h"
#include "host/pdf/linearizing_cost.h"
#include "host/pdf/reading.h"
#include "host/pdf/revision4.h"
#include "host/pdf/streams.h"
#include "host/pdf/xmp_packet.h"
#include "platform/deep_stack.h"
#include "platform/file_replacement.h"
#include "platform/last_error.h"
#include "platform/scoped_path.h"
#include "platform/text.h"

namespace ravelo::pdfhost {
namespace {

// qpdf writes from destructors too, where an exception would end the process, and it swallows
// others. So a failure is kept, and later bytes are dropped, until the writer has returned.
class FileOutlet : public Pipeline {
 public:
  explicit FileOutlet(int descriptor) : Pipeline("file", nullptr), descriptor_(descriptor) {}

  void write(const unsigned char* data, size_t size) override {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (pending_.size() + size > kBufferSize) Flush();
    if (size > kBufferSize) {
      Put(bytes);
    } else {
      pending_.append(bytes);
    }
  }
  void finish() override {}

  // Whether every byte was written.
  bool Flush() {
    Put(pending_);
    pending_.clear();
    return sound_;
  }

 private:
  static constexpr size_t kBufferSize = 256 << 10;

  void Put(std::string_view bytes) { sound_ = sound_ && WriteAll(descriptor_, bytes); }

  int descriptor_;
  std::string pending_;
  bool sound_ = true;
};

// qpdf takes the description of a stdio stream as the seed of the file identifiers, and of no
// other kind of output. This stream passes what it is given to the outlet.
class OutletStream {
 public:
  explicit OutletStream(FileOutlet& outlet)
      : stream_(fopencookie(&outlet, "w", {.write = &OutletStream::Write})) {
    if (!stream_) throw std::bad_alloc();
    setvbuf(stream_, nullptr, _IONBF, 0);  // The outlet has a buffer of its own.
  }
  OutletStream(const OutletStream&) = delete;
  OutletStream& operator=(const OutletStream&) = delete;
  ~OutletStream() { fclose(stream_); }

  FILE* get() const { return stream_; }

 private:
  // The outlet keeps a failure for later, so a write here never fails.
  static ssize_t Write(void* outlet, const char* data, size_t size) {
    static_cast<FileOutlet*>(outlet)->write(reinterpret_cast<const unsigned char*>(data), size);
    return static_cast<ssize_t>(size);
  }

  FILE* stream_;
};

// Before revision 5, readers turn what is typed into PDFDocEncoding where they can.
std::string EncodePassword(std::string_view utf8, int revision) {
  std::string encoded;
  if (revision < 5 && QUtil::utf8_to_pdf_doc(std::string(utf8), encoded)) return encoded;
  return std::string(utf8);
}

// Returns the least version that has the cipher.
PDFVersion SetEncryption(QPDFWriter& writer, const StdSecurityData& data) {
  const std::string user =
      EncodePassword(data.hasUserPassword ? FieldText(data.userPassword) : "", data.revision);
  const std::string owner =
      data.hasOwnerPassword ? EncodePassword(FieldText(data.ownerPassword), data.revision) : user;
  const auto may = [&](uint32_t bit) { return (data.permissions & bit) != 0; };
  const qpdf_r3_print_e print = !may(kAllowPrint)             ? qpdf_r3p_none
                                : may(kAllowFullQualityPrint) ? qpdf_r3p_full
                                                              : qpdf_r3p_low;
  const auto set = [&](auto setter, auto... more) {
    (writer.*setter)(user.c_str(), owner.c_str(), may(kAllowAccessibility), may(kAllowCopy),
                     may(kAllowAssemble), may(kAllowAnnotate), may(kAllowFillForms),
                     may(kAllowModify), print, more...);
  };
  const bool metadata = data.encryptMetadata != 0;
  switch (data.revision) {
    case 2:
      writer.setR2EncryptionParametersInsecure(user.c_str(), owner.c_str(), may(kAllowPrint),
                                               may(kAllowModify), may(kAllowCopy),
                                               may(kAllowAnnotate));
      return {1, 3};
    case 3:
      set(&QPDFWriter::setR3EncryptionParametersInsecure);
      return {1, 4};
    case 4:
      if (may(kAllowAccessibility)) {
        set(&QPDFWriter::setR4EncryptionParametersInsecure, metadata,
            data.encryptMethod == kCipherAes128);
      } else {
        SetRevision4Encryption(writer, user, owner, data.permissions, metadata,
                               data.encryptMethod == kCipherAes128);
      }
      return {1, 6};
    case 5:
      set(&QPDFWriter::setR5EncryptionParameters, metadata);
      return {1, 7, 3};
    case 6:
      set(&QPDFWriter::setR6EncryptionParameters, metadata);
      return {1, 7, 8};
    default:
      throw Failure(ErrorCode::kBadArgument, "unknown revision of the security handler");
  }
}

void SetSecurityAndVersion(QPDFWriter& writer, QPDF& pdf, const Security& security,
                           std::optional<PDFVersion> version) {
  const bool keeps_encryption = security.KeepsFilesEncryption();
  writer.setPreserveEncryption(keeps_encryption);
  PDFVersion least;
  if (security.data) least = SetEncryption(writer, *security.data);
  if (keeps_encryption) least = pdf.getVersionAsPDFVersion();
  if (!version) return;

  // Under a version that is too low for the cipher, qpdf would drop the encryption.
  version->updateIfGreater(least);
  std::string text;
  int extension_level = 0;
  version->getVersion(text, extension_level);
  writer.forcePDFVersion(text, extension_level);
  pdf.getRoot().removeKey("/Version");
}

// qpdf writes metadata streams decoded, for tools that know nothing of PDF. Together they grow by
// no more than the largest packet, the document's own first. The others, and those that cannot be
// decoded without loss, are written as they are stored.
void LimitDecodedPackets(QPDF& pdf) {
  std::vector<QPDFObjectHandle> objects = pdf.getAllObjects();
  const QPDFObjGen own = pdf.getRoot().getKey("/Metadata").getObjGen();
  std::stable_partition(objects.begin(), objects.end(),
                        [&](auto& object) { return object.getObjGen() == own; });
  size_t room = kLargestPacket;
  std::string packet;
  for (QPDFObjectHandle& stream : objects) {
    if (!stream.isStream() || !stream.getDict().isDictionaryOfType("/Metadata") ||
        !stream.getDict().hasKey("/Filter") || !stream.getFilterOnWrite()) {
      continue;
    }
    const bool lossless = DecodeStreamPart(stream, qpdf_dl_specialized, 0, room + 1, packet);
    if (!lossless || packet.size() > room) {
      stream.setFilterOnWrite(false);
    } else {
      room -= packet.size();
    }
  }
}

// PDF/A allows no encryption, so an encrypted file makes no claim to it. A packet that cannot be
// read may make one.
void DropArchivalClaim(QPDF& pdf) {
  QPDFObjectHandle metadata = pdf.getRoot().getKey("/Metadata");
  if (!metadata.isStream()) return;
  const std::optional<std::string> bytes = DecodePacket(metadata);
  XmpPacket packet(bytes.value_or(""));
  if (!packet) {
    if (!bytes || bytes->find(kPdfAIdentification) != std::string::npos) {
      pdf.getRoot().removeKey("/Metadata");
    }
  } else if (packet.RemoveSchema(kPdfAIdentification)) {
    metadata.replaceStreamData(packet.Bytes(), QPDFObjectHandle::newNull(),
                               QPDFObjectHandle::newNull());
  }
}

void Write(QPDF& pdf, const Security& security, const std::u16string& path,
           const WriteOptions& options) {
  FileReplacement file(path);
  if (!file) ThrowLastError();
  FileOutlet outlet(file.descriptor());
  OutletStream stream(outlet);

  // qpdf writes the true /Size only in place of an existing one, and no reader does without it.
  pdf.getTrailer().replaceKey("/Size", QPDFObjectHandle::newInteger(0));
  if (security.data || security.KeepsFilesEncryption()) DropArchivalClaim(pdf);
  LimitDecodedPackets(pdf);
  const std::string seed = IdentifierSeed(pdf, path);  // The writer keeps only a pointer to it.
  QPDFWriter writer(pdf);
  writer.setOutputFile(seed.c_str(), stream.get(), false);
  writer.setDecodeLevel(qpdf_dl_none);
  writer.setCompressStreams(false);
  writer.setNewlineBeforeEndstream(true);  // PDF/A asks for it.
  writer.setLinearization(options.linearize);
  if (options.object_streams) {
    writer.setObjectStreamMode(*options.object_streams ? qpdf_o_generate : qpdf_o_disable);
  }
  SetSecurityAndVersion(writer, pdf, security, options.version);
  writer.write();
  if (!outlet.Flush() || !file.Commit()) ThrowLastError();
}

// False when qpdf cannot linearize the objects as they are.
bool TryLinearized(QPDF& pdf, const Security& security, const std::u16string& path,
                   const WriteOptions& options) {
  try {
    // It follows references by recursion, and a long list of bookmarks is a long chain of them.
    RunOnDeepStack([&] { Write(pdf, security, path, options); });
    return true;
  } catch (const Failure&) {
    throw;
  } catch (const std::runtime_error&) {
    return false;
  }
}

// A plain save rids a document of what usually stands in the way: references to earlier
// generations of an object.
bool TryLinearizedAfterPlainSave(QPDF& pdf, const Security& security, const std::u16string& path,
                                 const WriteOptions& options) {
  if (security.KeepsFilesEncryption()) return false;
  const ScopedPath folder = MakeScratchFolder();
  if (!folder) ThrowLastError();
  const std::u16string plain = folder.path() + u"plain.pdf";
  Write(pdf, Security(), plain, {});
  return TryLinearized(*ReadPdf(plain, "", true).pdf, security, path, options);
}

}  // namespace

void WritePdf(Document& document, const std::u16string& path, WriteOptions options) {
  document.PrepareSave();
  QPDF& pdf = document.pdf();
  if (options.linearize && IsModestToLinearize(pdf) &&
      (TryLinearized(pdf, document.security, path, options) ||
       TryLinearizedAfterPlainSave(pdf, document.security, path, options))) {
    return;
  }
  options.linearize = false;
  Write(pdf, document.security, path, options);
}

}  // namespace ravelo::pdfhost
