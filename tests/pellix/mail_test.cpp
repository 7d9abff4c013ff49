/*
 * Converts mail to PDF and checks what the page shows: headers, the chosen form of the body,
 * pictures and the names of attachments. Pictures are recognised by counting pixels of their
 * colour, or by the words set in place of one that is too large. MailPage and PagePictures are
 * also called directly, to look at the markup and at the bounds on pictures. One test listens on a
 * local port and watches a file, to show that a conversion touches neither.
 */
#include <arpa/inet.h>
#include <fmt/core.h>
#include <sys/inotify.h>
#include <sys/socket.h>

#include "companions/pellix/mail/mail_page.h"
#include "companions/pellix/mail/picture.h"
#include "platform/waiting.h"
#include "tests/pellix/pellix_test.h"
#include "tests/pellix/samples.h"

namespace ravelo::test {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;
using MailTest = PellixTest;

// A PNG of one green pixel.
constexpr char kGreenPng[] =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGNg+M8AAAICAQB7CYF4AAAAAElFTkSuQmCC";

// The first bytes of a PNG that declares this many pixels; nothing of its pixels follows.
std::string PngHeader(uint32_t width, uint32_t height) {
  // The length is given because the bytes hold zeros: 8 of signature, 4 of length and 4 of type
  // make 16.
  std::string header("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  for (const uint32_t size : {width, height}) {
    // PNG stores the highest byte first: 20000, or 0x4E20, becomes 00 00 4E 20. The cast keeps the
    // low byte of each shifted value.
    for (int shift = 24; shift >= 0; shift -= 8) header += static_cast<char>(size >> shift);
  }
  return header + std::string("\x08\x02\0\0\0", 5);
}

std::string QuotedPrintable(std::string_view bytes) {
  std::string text;
  // Escapes every byte, so that no zero or newline stands raw in the mail. The byte is unsigned,
  // as a negative char would be printed with a minus sign.
  for (const unsigned char byte : bytes) text += fmt::format("={:02X}", byte);
  return text;
}

int CountPixels(const Picture& picture, Color color) {
  int count = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) count += IsNear(picture.At(x, y), color);
  }
  return count;
}

TEST_F(MailTest, ShowsHeadersBodyPicturesAndAttachmentNames) {
  // The format string doubles the braces that belong to the mail. The HTML comes after the plain
  // text and is the form to show. Its =93 and =94 are curly quotes only in windows-1252, although
  // the part declares iso-8859-1. The picture is named with %40, which must be read as @ to match
  // its Content-ID.
  Write("a.eml", fmt::format(R"(From: =?utf-8?q?Ren=C3=A9e?= <renee@a.test>
To: Bob <bob@b.test>, cy@c.test
Cc: dee@d.test
Date: Tue, 3 Mar 2026 10:15:00 +0100
Subject: =?iso-8859-1?q?Gr=FC=DFe?= & <b>more</b>
Content-Type: multipart/mixed; boundary=M

--M
Content-Type: multipart/alternative; boundary=A

--A

The poorer form
--A
Content-Type: multipart/related; boundary=R

--R
Content-Type: text/html; charset=iso-8859-1
Content-Transfer-Encoding: quoted-printable

<html><head><style>p {{ color: red }}</style></head><p>A =93rich=94 <a href=3D"https://a.test/x">text</a>
<p><img src=3D"cid:logo%40a" width=3D80><script>hidden()</script></html> After the end
--R
Content-Type: image/png; name=logo.png
Content-ID: <logo@a>
Content-Transfer-Encoding: base64

{}
--R--
--A--
--M
Content-Type: text/plain
Content-Disposition: attachment; filename*=utf-8''r%C3%A9sum%C3%A9.txt

Attached words
--M
Content-Type: message/rfc822

Subject: Earlier mail

Forwarded words
--M--
)",
                             kGreenPng));
  ASSERT_TRUE(Convert("a.eml"));
  EXPECT_TRUE(IsSoundPdf("out.pdf"));
  const std::string text = PdfText("out.pdf");
  for (const char* part :
       {"Renée <renee@a.test>", "Bob <bob@b.test>, cy@c.test", "dee@d.test", "3 Mar 2026 10:15",
        "Grüße & <b>more</b>", "résumé.txt; Earlier mail", "A “rich” text", "After the end"}) {
    EXPECT_THAT(text, HasSubstr(part));
  }
  // The plain form gives way to the HTML, and a picture shown in the body is not listed as an
  // attachment. Neither style rules nor scripts may appear as text, and of an attachment only its
  // name is shown.
  for (const char* part : {"poorer", "logo.png", "hidden", "color", "Attached words"}) {
    EXPECT_THAT(text, Not(HasSubstr(part)));
  }
  // At 96 dots per inch a CSS pixel is one rendered pixel, so a width of 80 stretches the green
  // pixel to 80 by 80, or 6400. The slack of 400 covers the 320 or so pixels along the edges.
  EXPECT_NEAR(CountPixels(Render("out.pdf", 1, 96), {0, 255, 0}), 80 * 80, 400);
  EXPECT_TRUE(PdfSource("out.pdf").find("(https://a.test/x)") != std::string::npos);
}

// However the picture's format counts its pixels: a GIF's frames are all decoded.
TEST_F(MailTest, APictureTooLargeToShowIsLeftOutWithAWord) {
  std::string gif = std::string("GIF89a\0\x40\0\x40\0\0\0", 13);
  for (int frame = 0; frame < 30; ++frame) {
    // Each frame takes 14 bytes and declares 16384 by 16384 pixels. Thirty of them make a file of
    // 434 bytes that stands for about 8 billion pixels, so a check of one frame's size would not
    // show what decoding costs.
    gif += std::string(",\0\0\0\0\0\x40\0\x40\0\2\1x\0", 14);
  }
  const struct {
    std::string type, bytes, word;
  } pictures[] = {
      {"png", PngHeader(20000, 20000), "[a picture of 20000 by 20000 pixels, too large to show]"},
      {"gif", gif + ";", "[a picture of 30 frames of 16384 by 16384 pixels, too large to show]"},
  };
  for (const auto& [type, bytes, word] : pictures) {
    Write("a.eml", fmt::format(R"(Subject: Vast
Content-Type: multipart/related; boundary=R

--R
Content-Type: text/html

<p>Before <img src="cid:vast" alt="alternative"> after</p>
--R
Content-Type: image/{}
Content-ID: <vast>
Content-Transfer-Encoding: quoted-printable

{}
--R--
)",
                               type, QuotedPrintable(bytes)));
    ASSERT_TRUE(Convert("a.eml"));
    // The word stands exactly where the picture was, and in place of its alt text.
    EXPECT_THAT(PdfText("out.pdf"), HasSubstr("Before " + word + " after"));
  }
}

TEST(MailPageTest, AHeaderAsLongAsTheMailIsCutAndSaidToBe) {
  const std::string subject(20 << 20, 'w');
  const std::string page =
      pellix::MailPage("From: a@a.test\nSubject: " + subject + "é\n\nThe text\n");
  EXPECT_LT(page.size(), 100'000u);
  // The subject has 20971520 letters and an é of two bytes, 20971522 in all. The first 16384 are
  // kept, which leaves 20955138 to report.
  EXPECT_THAT(page, AllOf(HasSubstr("The text"), HasSubstr("w… [20955138 more bytes left out]")));
}

TEST_F(MailTest, ShowsTheTextOfPartsNestedAsDeepAsMailProgramsGo) {
  std::string mail = "Subject: Deep\n";
  // One hundred levels are still accepted. No boundary is ever closed, so the text must also be
  // found in a mail that just ends.
  for (int level = 0; level < 100; ++level) {
    mail += fmt::format("Content-Type: multipart/mixed; boundary=b{0}\n\n--b{0}\n", level);
  }
  Write("a.eml", mail + "Content-Type: text/plain\n\nThe deepest text\n");
  ASSERT_TRUE(Convert("a.eml"));
  EXPECT_THAT(PdfText("out.pdf"), HasSubstr("The deepest text"));
}

// A mail may name one picture any number of times, and each time the page carries it whole.
TEST(PagePicturesTest, APageCarriesPicturesWithinItsBounds) {
  using pellix::PagePictures;
  PagePictures pictures;
  // A picture of 81 million pixels is refused by itself. One of 64 million is accepted twice,
  // scaled down to 620 by 620, and the third is refused for what the page already carries.
  EXPECT_THAT(pictures.Element(PngHeader(9000, 9000), 0), HasSubstr("9000 by 9000 pixels"));
  const std::string large = PngHeader(8000, 8000);
  for (int i = 0; i < 2; ++i) {
    EXPECT_THAT(pictures.Element(large, 0), HasSubstr(R"(width="620" height="620")"));
  }
  EXPECT_THAT(pictures.Element(large, 0), HasSubstr("too large together"));

  // The sums are kept per object, so this one starts from nothing and reaches the bound on bytes
  // instead of the one on pixels.
  PagePictures others;
  // With 29 bytes of header and 64 fewer zeros than a quarter of the bound, each picture is 35
  // bytes under its quarter. Four fit and the fifth does not.
  const std::string heavy = PngHeader(1, 1).append(pellix::kMostPictureBytes / 4 - 64, '\0');
  for (int i = 0; i < 4; ++i) EXPECT_THAT(others.Element(heavy, 0), HasSubstr("<img"));
  EXPECT_THAT(others.Element(heavy, 0), HasSubstr("too large together"));
  // Bytes that are no picture give an empty string even when the page is full, not the word about
  // size.
  EXPECT_EQ(others.Element("GIF", 0), "");
}

TEST_F(MailTest, AMsgFileKeepsItsLettersAndLongLinesWrap) {
  std::string body = "Привет, café ";
  for (int i = 0; i < 60; ++i) body += "word ";
  // The name starts with a dash, like an option. The mark at the end shows that the long line was
  // not cut, and its angle brackets must come out as text, not vanish as a tag.
  Write("-a.msg", SampleMsg("Обед", body + "<last>"));
  ASSERT_TRUE(Convert("-a.msg"));
  EXPECT_THAT(PdfText("out.pdf"),
              AllOf(HasSubstr("ann@a.test"), HasSubstr("Обед"), HasSubstr(body + "<last>")));
}

TEST_F(MailTest, PicturesOfAnRtfBodyFollowItsPlainForm) {
  // Only the RTF form refers to the picture, and the plain form is the one shown, so the picture
  // has to be added after it. It comes as an octet stream, with a Content-ID that lacks the usual
  // angle brackets.
  Write("a.eml", fmt::format(R"(Subject: Rich
Content-Type: multipart/mixed; boundary=M

--M
Content-Type: multipart/alternative; boundary=A

--A

Plain words
--A
Content-Type: application/rtf

{{\rtf1\fromhtml1 {{\*\htmltag <img src="cid:one@a">}}}}
--A--
--M
Content-Type: application/octet-stream
Content-Disposition: attachment; filename=one.png
Content-ID: one@a
Content-Transfer-Encoding: base64

{}
--M--
)",
                             kGreenPng));
  ASSERT_TRUE(Convert("a.eml"));
  EXPECT_THAT(PdfText("out.pdf"), HasSubstr("Plain words"));
  // At 200 dots per inch, a picture of one CSS pixel covers only about 2 by 2 pixels, so the test
  // asks for no more than a trace of green.
  EXPECT_GT(CountPixels(Render("out.pdf", 1, 200), {0, 255, 0}), 0);
}

TEST_F(MailTest, NothingIsFetchedAndNoFileIsRead) {
  const Descriptor server(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
  socklen_t size = sizeof address;
  ASSERT_EQ(bind(server.get(), reinterpret_cast<sockaddr*>(&address), size), 0);
  // Nothing has to accept: a connection waiting in the queue already makes the socket readable,
  // which the last check would notice.
  ASSERT_EQ(listen(server.get(), SOMAXCONN), 0);
  // Port 0 let the system choose a free port, and this reads back which one it was for the address
  // in the mail.
  getsockname(server.get(), reinterpret_cast<sockaddr*>(&address), &size);

  Write("secret.png", "Secret");
  const std::string secret = std::filesystem::absolute("secret.png");
  const Descriptor openings(inotify_init1(IN_CLOEXEC));
  // The watch comes after the file is written, since writing opens it too and would count as a
  // reading.
  ASSERT_GE(inotify_add_watch(openings.get(), secret.c_str(), IN_OPEN), 0);

  std::string html;
  std::string drawings;
  // The same target as a web address, as a file URL and as a bare path, each tried in every place
  // of the markup below.
  for (const std::string& target :
       {fmt::format("http://127.0.0.1:{}/a.png", ntohs(address.sin_port)), "file://" + secret,
        secret}) {
    // The ways to refer to something outside include a document type, a base address, style
    // sheets, backgrounds and frames. Some are spelled to slip past a plain search: url with a CSS
    // escape or in capitals, and a tag inside a quoted attribute.
    html += fmt::format(R"html(<!DOCTYPE html [<!ENTITY e SYSTEM "{0}">]><base href="{0}">
      <link rel=stylesheet href="{0}"><style>@import "{0}"; p {{background: url({0})}}</style>
      <body background="{0}">&e;<img src="{0}" alt="Remote"><object data="{0}"></object>
      <embed src="{0}"><input type=image src="{0}"><div href="{0}" id="linked">Section</div>
      <table background="{0}"><tr><td background="{0}" style="background:u\72l({0})">Cell</table>
      <p style='background: URL("{0}")' align='"><img src="{0}">'>Words<img src="cid:{0}">
      <iframe src="{0}"></iframe>)html",
                        target);
    // Gives cid:{0} a part to find. It is declared as PNG but holds an SVG drawing that refers to
    // the target in turn, so what a picture really contains matters as well.
    drawings += fmt::format(R"(--R
Content-Type: image/png
Content-ID: <{0}>

<svg xmlns="http://www.w3.org/2000/svg" xmlns:l="http://www.w3.org/1999/xlink" width="9" height="9">
<image l:href="{0}" width="9" height="9"/></svg>
)",
                            target);
  }
  Write("a.eml",
        "Subject: Hostile\nContent-Type: multipart/related; boundary=R\n\n--R\n"
        "Content-Type: text/html\n\n" +
            html + "\n" + drawings + "--R--\n");
  ASSERT_TRUE(Convert("a.eml"));
  EXPECT_THAT(PdfText("out.pdf"), AllOf(HasSubstr("[Remote]"), HasSubstr("Words")));
  // The conversion is over by now, so a connection or an opening would already have made one of
  // the two descriptors ready. No value means that neither took place.
  EXPECT_EQ(WaitForAny({server.get(), openings.get()}, kNoWait), std::nullopt);
}

}  // namespace
}  // namespace ravelo::test
