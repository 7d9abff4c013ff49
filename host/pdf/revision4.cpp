#include "host/pdf/revision4.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QUtil.hh>

#include <fmt/core.h>

namespace ravelo::pdfhost {
namespace {

constexpr int kVersion = 4;
constexpr int kRevision = 4;
constexpr int kKeyBytes = 16;
constexpr int kIdBytes = 16;
// Bits 1 and 2 must be clear.
constexpr uint32_t kReservedBits = 0x3;

// A document with no pages that is encrypted as the result is to be. A writer copies a document's
// encryption with its key, which qpdf works out when it opens the document with its password.
std::string EncryptedModel(const std::string& user, const std::string& owner, int permissions,
                           bool encrypt_metadata, bool aes, const std::string& id) {
  std::string o, u;
  QPDF::compute_encryption_O_U(user.c_str(), owner.c_str(), kVersion, kRevision, kKeyBytes,
                               permissions, encrypt_metadata, id, o, u);
  return fmt::format(
      "%PDF-1.6\n1 0 obj <</Type /Catalog /Pages 2 0 R>> endobj\n"
      "2 0 obj <</Type /Pages /Kids [] /Count 0>> endobj\n"
      "3 0 obj <</Filter /Standard /V {} /R {} /Length {} /P {} /O <{}> /U <{}> "
      "/EncryptMetadata {} /CF <</StdCF <</CFM /{} /AuthEvent /DocOpen /Length {}>>>> "
      "/StmF /StdCF /StrF /StdCF>> endobj\n"
      "trailer <</Root 1 0 R /Size 4 /Encrypt 3 0 R /ID [<{}> <{}>]>>\n%%EOF\n",
      kVersion, kRevision, kKeyBytes * 8, permissions, QUtil::hex_encode(o), QUtil::hex_encode(u),
      encrypt_metadata ? "true" : "false", aes ? "AESV2" : "V2", kKeyBytes, QUtil::hex_encode(id),
      QUtil::hex_encode(id));
}

}  // namespace

void SetRevision4Encryption(QPDFWriter& writer, const std::string& user, const std::string& owner,
                            uint32_t permissions, bool encrypt_metadata, bool aes) {
  std::string id(kIdBytes, '\0');
  QUtil::initializeWithRandomBytes(reinterpret_cast<unsigned char*>(id.data()), id.size());
  const int word = static_cast<int>(permissions & ~kReservedBits);
  const std::string model = EncryptedModel(user, owner, word, encrypt_metadata, aes, id);

  QPDF encrypted;
  encrypted.setSuppressWarnings(true);  // It has no cross-reference table to find.
  encrypted.processMemoryFile("model", model.data(), model.size(), owner.c_str());
  writer.copyEncryptionParameters(encrypted);
}

}  // namespace ravelo::pdfhost
