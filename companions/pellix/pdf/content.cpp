/*
 * Decodes the content streams of a page or form, and splits them into operations for a visitor,
 * digests them or gathers them in a string. For the first two, PipeContent joins the streams and
 * pushes the decoded pieces into a ContentSink. ContentTokenizer holds the pieces back until a
 * token is surely whole, then passes it to OperationReader, which calls the visitor at each
 * operator. The sink must be finished after the last piece, as that releases the tokens still held
 * back and the last operation.
 */
#include "companions/pellix/pdf/content.h"

#include <cstdlib>
#include <exception>
#include <memory>
#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/Pl_Concatenate.hh>
#include <qpdf/QPDFCryptoProvider.hh>

namespace ravelo::pellix {
namespace {

constexpr size_t kMostOperands = 1 << 18;
// Twice the longest token, so that one token of full size does not by itself split an operation.
constexpr size_t kMostOperationText = 2 * kMostTokenSize;
// Whether an inline image ends at an "EI" is told by the ten tokens after it.
constexpr size_t kImageLookahead = 4 << 10;
constexpr size_t kLeastReading = 64 << 10;
constexpr size_t kMostSmallContent = 64 << 20;
constexpr int kDigestBits = 256;

// Gathers tokens until an operator comes. Spaces and comments count for the text alone, and go
// with the operator after them: "1 g 0 G" gives the texts "1 g" and " 0 G".
class OperationReader {
 public:
  explicit OperationReader(const OperationVisitor& visit) : visit_(visit) {}

  void Take(const QPDFTokenizer::Token& token) {
    operation_.text += token.getRawValue();
    switch (token.getType()) {
      case QPDFTokenizer::tt_word:
        operation_.name = token.getValue();
        Deliver();
        return;
      case QPDFTokenizer::tt_space:
      case QPDFTokenizer::tt_comment:
        break;
      default:
        operation_.operands.push_back(token);
    }
    // Past a limit, what has been gathered goes out without a name. The operator that comes at
    // last then has only the operands since the last cut.
    if (operation_.operands.size() > kMostOperands || operation_.text.size() > kMostOperationText) {
      Deliver();
    }
  }

  // Hands over what follows the last operator, unnamed, so that the joined texts are complete.
  void Finish() { Deliver(); }

 private:
  void Deliver() {
    visit_(operation_);
    operation_.name.clear();
    operation_.operands.clear();
    operation_.text.clear();
  }

  // Held by reference, so the visitor must outlive the reader.
  const OperationVisitor& visit_;
  Operation operation_;
};

// Takes decoded content. What it throws stops the decoding, and is thrown again by PipeContent.
class ContentSink : public Pipeline {
 public:
  ContentSink() : Pipeline("content", nullptr) {}

  void write(const unsigned char* data, size_t size) final {
    try {
      Take({reinterpret_cast<const char*>(data), size});
    } catch (...) {
      failure_ = std::current_exception();
      throw;
    }
  }

  void RethrowFailure() const {
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  virtual void Take(std::string_view data) = 0;

  std::exception_ptr failure_;
};

// Tokenises content as it comes, as a whole would be. A token is taken only when what follows it
// is in too, so that no token is cut where the decoder happened to pause.
class ContentTokenizer : public ContentSink {
 public:
  explicit ContentTokenizer(const OperationVisitor& visit) : reader_(visit) {
    // The end of the input then comes as a token of its own and not as an error, and spaces and
    // comments come as tokens too, which the operations' texts need.
    tokenizer_.allowEOF();
    tokenizer_.includeIgnorable();
  }

  void finish() override {
    Read(true);
    reader_.Finish();
  }

 private:
  void Take(std::string_view data) override {
    unread_.append(data);
    if (unread_.size() >= wanted_) Read(false);
  }

  void Read(bool at_end) {
    // The buffer only borrows the memory of unread_, which must therefore not change until the
    // loop is over.
    Buffer buffer(reinterpret_cast<unsigned char*>(unread_.data()), unread_.size());
    const auto input = std::make_shared<BufferInputSource>("content", &buffer);
    qpdf_offset_t start = 0;
    while (true) {
      if (image_ahead_) tokenizer_.expectInlineImage(input);
      const QPDFTokenizer::Token token =
          tokenizer_.readToken(input, "content", /*allow_bad=*/true, kMostTokenSize);
      const size_t margin = image_ahead_ ? kImageLookahead : 1;
      // A token that reaches the end of the data may go on in the next piece. Of "0 0 r" the "r"
      // ends at 5, and 5 + 1 > 5, so it is kept and read again, perhaps as "rg". As image_ahead_
      // is still set at this point, an image that is held back is expected again as well.
      if (!at_end && static_cast<size_t>(input->tell()) + margin > unread_.size()) break;
      image_ahead_ = false;
      reader_.Take(token);
      if (token.getType() == QPDFTokenizer::tt_eof) break;
      if (token.isWord("ID")) {
        // The character after it belongs to neither the word nor the image.
        char after = ' ';
        // The margin of one after "ID" means that this character is already here, except at the
        // end of the content.
        input->read(&after, 1);
        reader_.Take({QPDFTokenizer::tt_space, std::string(1, after)});
        image_ahead_ = true;
      }
      start = input->tell();
    }
    unread_.erase(0, start);
    // Waiting for twice as much keeps a long token from being read again for every piece.
    wanted_ = std::max(kLeastReading, 2 * unread_.size());
  }

  OperationReader reader_;
  QPDFTokenizer tokenizer_;
  std::string unread_;
  // With 1 KiB left over, the next reading waits for 64 KiB in all; with 100 KiB left over, for
  // 200 KiB.
  size_t wanted_ = kLeastReading;
  bool image_ahead_ = false;
};

class DigestSink : public ContentSink {
 public:
  DigestSink() : digest_(QPDFCryptoProvider::getImpl()) { digest_->SHA2_init(kDigestBits); }

  // Only ends the piping. The digest is closed by Finish, which is called once, after PipeContent.
  void finish() override {}

  std::string Finish() {
    digest_->SHA2_finalize();
    return digest_->SHA2_digest();
  }

 private:
  void Take(std::string_view data) override {
    digest_->SHA2_update(reinterpret_cast<const unsigned char*>(data.data()), data.size());
  }

  std::shared_ptr<QPDFCryptoImpl> digest_;
};

std::vector<Object> StreamsOf(Object holder) {
  return holder.isStream() ? std::vector{holder} : holder.getPageContents();
}

[[noreturn]] void ThrowDamaged() {
  throw DamagedContent("the PDF is damaged: a page's content cannot be read");
}

// Each stream's decoded data with a line end after them, all as one.
void PipeContent(const Object& holder, ContentSink& sink) {
  Pl_Concatenate joined("joined", &sink);
  for (Object stream : StreamsOf(holder)) {
    bool decoded = false;
    // CanDecode is asked first because qpdf passes on a stream that it cannot decode as it is
    // stored, and the sink would take that for content.
    const bool piped =
        CanDecode(stream) && stream.pipeStreamData(&joined, &decoded, 0, qpdf_dl_all, true);
    // This comes before the test for damage, since an exception from the visitor ends the piping
    // too and would be reported as a damaged page.
    sink.RethrowFailure();
    if (!piped || !decoded) ThrowDamaged();
    // Without the line end, a stream ending in "1" and a next one starting with "0 m" would read
    // as "10 m".
    joined.writeString("\n");
  }
  // Pl_Concatenate holds back the finish that follows each stream, so the sink is finished just
  // once, here.
  joined.manualFinish();
  sink.RethrowFailure();
}

}  // namespace

// Operands of other types are skipped, even inside arrays: "[(A) -20 (B)] TJ" gives just -20. A
// number's place here need not be its place among the operands.
std::vector<double> Operation::Numbers() const {
  std::vector<double> numbers;
  for (const QPDFTokenizer::Token& token : operands) {
    if (token.getType() == QPDFTokenizer::tt_integer || token.getType() == QPDFTokenizer::tt_real) {
      numbers.push_back(std::strtod(token.getValue().c_str(), nullptr));
    }
  }
  return numbers;
}

std::string Operation::NameOperand() const {
  const bool is_name = !operands.empty() && operands.back().getType() == QPDFTokenizer::tt_name;
  return is_name ? operands.back().getValue() : "";
}

void ForEachOperation(const Object& holder, const OperationVisitor& visit) {
  ContentTokenizer tokenizer(visit);
  PipeContent(holder, tokenizer);
}

void ForEachOperation(std::string_view content, const OperationVisitor& visit) {
  ContentTokenizer tokenizer(visit);
  tokenizer.write(reinterpret_cast<const unsigned char*>(content.data()), content.size());
  tokenizer.finish();
}

std::string ContentDigest(const Object& holder) {
  DigestSink digest;
  PipeContent(holder, digest);
  return digest.Finish();
}

std::string ContentOf(const Object& holder) {
  std::string content;
  for (const Object& stream : StreamsOf(holder)) {
    // Each stream adds at most one byte more than the limit, besides its line end, so one that
    // inflates hugely cannot fill the memory.
    const std::optional<std::string> data = Decode(stream, kMostSmallContent + 1);
    if (!data) ThrowDamaged();
    content += *data + '\n';
    if (content.size() > kMostSmallContent) {
      throw std::runtime_error("the PDF is damaged: a page's content is too large");
    }
  }
  return content;
}

}  // namespace ravelo::pellix
