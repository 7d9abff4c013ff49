/*
 * Drives the command on awkward PDFs and checks what comes out: version, fast web view, size,
 * repairs, file identifiers, and refusal where content would be lost. Many sources are built
 * object by object, where an object's number follows from its place in the list. They are written
 * over the fixture's "in.pdf" or beside it, converted, and the result is judged by its raw bytes,
 * its text and its page count. Where a file is refused, the tests look for the reason in the error
 * output and for the results of the other files in the same call.
 */
#include <fmt/core.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "tests/document/converting.h"

namespace ravelo::test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Saving = Converting;

constexpr std::string_view kNotLinearized =
    "in.pdf: could not optimize it for fast web view, so it is saved without";

// Searches the bytes as stored, so text inside a compressed stream is not found.
bool Holds(const std::string& path, std::string_view text) {
  return Read(path).find(text) != std::string::npos;
}

// The page is object 3, so what a test appends starts at 4. Some tests replace or pick an element
// by its index, which is its object number less one.
std::vector<std::string> OnePage(const std::string& catalog_entries = "") {
  return {"<< /Type /Catalog /Pages 2 0 R " + catalog_entries + " >>",
          "<< /Type /Pages /Count 1 /Kids [3 0 R] >>",
          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 99 99] /Resources << >> >>"};
}

TEST_F(Saving, EachVersionCodeHasItsHeaderAndObjectStreamsFromOnePointFive) {
  // Codes 0 to 5 run from 1.3 to 2.0. Of the others here, -4 gives 1.7 and the rest give 1.4.
  const std::pair<int, std::string> cases[] = {{0, "1.3"},  {1, "1.4"},  {2, "1.5"}, {3, "1.6"},
                                               {4, "1.7"},  {5, "2.0"},  {6, "1.4"}, {-1, "1.4"},
                                               {-4, "1.7"}, {-2, "1.4"}, {-7, "1.4"}};
  for (const auto& [code, version] : cases) {
    SCOPED_TRACE(code);
    ASSERT_EQ(Convert(fmt::format("PDF VERSION={}", code)).status, 0);
    EXPECT_EQ(Header(), "%PDF-" + version);
    // Comparing as text works because these versions have one digit on each side of the point.
    EXPECT_EQ(Holds(kResult, "/ObjStm"), version >= "1.5");
    EXPECT_TRUE(IsSoundPdf(kResult));
    EXPECT_EQ(PdfText(kResult), "one two three");
  }
}

TEST_F(Saving, AResultIsLinearizedUnlessTheSetSaysNo) {
  ASSERT_EQ(Convert("").status, 0);
  EXPECT_TRUE(Holds(kResult, "/Linearized"));
  ASSERT_EQ(Convert("NotOptimizeForWebViewing=1").status, 0);
  EXPECT_FALSE(Holds(kResult, "/Linearized"));
}

TEST_F(Saving, MetadataGrowsBySixteenMegabytesAtMost) {
  const auto packet = [](char mark, size_t size) {
    // Nine equal letters do not survive deflating as plain text, so a mark is found only where the
    // packet was written out decoded. The spaces let 7 MiB deflate to very little.
    std::string bytes(size, ' ');
    bytes.replace(0, 9, std::string(9, mark));
    return StreamObject(Deflated(bytes), "/Type /Metadata /Filter /FlateDecode");
  };
  // The document's own packet comes last, and is decoded first.
  std::vector<std::string> objects = OnePage("/Metadata 7 0 R /Others [4 0 R 5 0 R 6 0 R]");
  for (const char mark : {'a', 'b', 'c'}) objects.push_back(packet(mark, 7 << 20));
  objects.push_back(packet('o', 1000));
  Write("in.pdf", PdfOfObjects(objects));
  ASSERT_EQ(Convert("").status, 0);
  const std::string result = Read(kResult);
  // The document's own packet and two of 7 MiB come to just over 14 MiB; the third would make 21
  // and pass the limit of 16.
  EXPECT_GT(result.size(), 14u << 20);
  EXPECT_LT(result.size(), 15u << 20);
  for (const char* mark : {"ooooooooo", "aaaaaaaaa", "bbbbbbbbb"})
    EXPECT_TRUE(Holds(kResult, mark));
  EXPECT_FALSE(Holds(kResult, "ccccccccc"));
  EXPECT_TRUE(IsSoundPdf(kResult));
}

TEST_F(Saving, WhatTripsTheLinearizerStillComesOut) {
  std::vector<std::string> chain = OnePage("/Chain 4 0 R");
  // Object 4 points to 5 and so on up to 59,999, the empty dictionary that ends the chain.
  for (int next = 5; next < 60'000; ++next) {
    chain.push_back(fmt::format("<< /Next {} 0 R >>", next));
  }
  chain.emplace_back("<< >>");

  // The second source names generation 1 of the page, which exists only as generation 0. The third
  // reaches the page from the trailer as well and comes out unlinearized, with a notice instead of
  // a failure.
  const std::pair<std::string, bool> cases[] = {
      {PdfOfObjects(chain), true},
      {PdfOfObjects(OnePage("/OlderGeneration 3 1 R")), true},
      {PdfOfObjects(OnePage(), "/PageInTrailer 3 0 R"), false},
  };
  for (const auto& [source, linearized] : cases) {
    Write("in.pdf", source);
    const Outcome outcome = Convert("");
    ASSERT_EQ(outcome.status, 0) << outcome;
    EXPECT_EQ(PageCount(kResult), 1);
    EXPECT_EQ(Holds(kResult, "/Linearized"), linearized);
    EXPECT_EQ(outcome.err.find(kNotLinearized) != std::string::npos, !linearized) << outcome;
  }
  EXPECT_THAT(TemporaryFiles(), IsEmpty());
}

// Pages that share one resource dictionary of `shared` forms: the linearizer would note every form
// once for every page, and look up every one of `besides` other keys.
std::string PagesSharing(int pages, int shared, int besides = 0) {
  std::string names;
  std::string kids;
  // Objects 2 and 3 hold their places empty, since they list numbers that are known only once the
  // forms and pages are added. A number is taken as size() + 1 before its object is pushed.
  std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", "", ""};
  for (int i = 0; i < shared; ++i) {
    names += fmt::format("/X{} {} 0 R ", i, objects.size() + 1);
    objects.push_back(
        StreamObject("0 0 1 1 re f", "/Type /XObject /Subtype /Form /BBox [0 0 1 1]"));
  }
  for (int i = 0; i < pages; ++i) {
    kids += fmt::format("{} 0 R ", objects.size() + 1);
    objects.emplace_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 99 99] /Resources 3 0 R >>");
  }
  objects[1] = fmt::format("<< /Type /Pages /Count {} /Kids [{}] >>", pages, kids);
  std::string others;
  for (int i = 0; i < besides; ++i) others += fmt::format("/K{} {} ", i, i);
  objects[2] = "<< /XObject << " + names + ">> " + others + ">>";
  return PdfOfObjects(objects);
}

TEST_F(Saving, PagesThatShareAGreatManyObjectsComeOutQuicklyWithoutFastWebView) {
  // With 2000 pages, 20 shared forms make 40,000 pairs of page and form and are still linearized;
  // 2000 forms make 4 million and are not. In the third case 40,000 other keys would mean 80
  // million lookups.
  const std::tuple<int, int, bool> cases[] = {{20, 0, true}, {2000, 0, false}, {0, 40'000, false}};
  for (const auto& [shared, besides, linearized] : cases) {
    SCOPED_TRACE(shared + besides);
    Write("in.pdf", PagesSharing(2000, shared, besides));
    // Linearized, the second would take the better part of a minute and half a gigabyte, the
    // third half a minute.
    const Outcome outcome = Convert("");
    ASSERT_EQ(outcome.status, 0) << outcome;
    EXPECT_EQ(PageCount(kResult), 2000);
    EXPECT_TRUE(IsSoundPdf(kResult));
    EXPECT_EQ(Holds(kResult, "/Linearized"), linearized);
    EXPECT_EQ(outcome.err.find(kNotLinearized) != std::string::npos, !linearized) << outcome;
  }
}

// Each of these is followed by recursion somewhere.
TEST_F(Saving, EndlessChainsDoNotEndTheBatch) {
  const auto write_chain = [](const char* name, std::vector<std::string> objects, size_t links,
                              const std::string& before, const std::string& after) {
    // The object added next has the number size() + 1, so it refers to size() + 2, the one after
    // it. The empty dictionary behind the loop catches the last reference.
    while (objects.size() < links) {
      objects.push_back(fmt::format("{}{} 0 R{}", before, objects.size() + 2, after));
    }
    objects.emplace_back("<< >>");
    Write(name, PdfOfObjects(objects));
  };
  write_chain("tree.pdf", {OnePage()[0]}, 40'000, "<< /Type /Pages /Count 1 /Kids [", "] >>");
  write_chain("lengths.pdf", OnePage("/Chain 4 0 R"), 20'000, "<< /Length ",
              " >>\nstream\nx\nendstream");
  // The 97 added objects of 400 arrays each nest 38,800 deep together, though no single one goes
  // beyond 400.
  write_chain("arrays.pdf", OnePage("/Chain 4 0 R"), 100, std::string(400, '['),
              std::string(400, ']'));

  const Outcome outcome = Ravelo({"convert", "tree.pdf", "lengths.pdf", "arrays.pdf", "-o", "out"});
  // Only the page tree is refused; the two files after it are still converted, in their order.
  EXPECT_EQ(outcome.status, 1);
  EXPECT_THAT(outcome.err, HasSubstr("nested too deeply"));
  EXPECT_EQ(outcome.out, "out/lengths.pdf\nout/arrays.pdf\n");
}

// Each time that a page tree names a page again, the page is copied; a file of a few megabytes
// would make a million pages.
TEST_F(Saving, APageTreeThatNamesPagesAgainAndAgainIsRefusedInEveryMode) {
  const auto naming = [](int times) {
    std::vector<std::string> objects = OnePage();
    std::string kids;
    for (int i = 0; i < times; ++i) kids += "3 0 R ";
    objects[1] = fmt::format("<< /Type /Pages /Count {} /Kids [{}] >>", times, kids);
    return PdfOfObjects(objects);
  };
  // These two stand on either side of the limit: 101 namings of one page pass, 102 do not.
  Write("few.pdf", naming(101));
  Write("many.pdf", naming(102));
  // Nodes that share one list of kids.
  std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", "", "[4 0 R]",
                                      OnePage()[2]};
  std::string nodes;
  // Page 4 is named once in the shared list, but is reached 102 times through the nodes.
  for (int i = 0; i < 102; ++i) {
    nodes += fmt::format("{} 0 R ", objects.size() + 1);
    objects.emplace_back("<< /Type /Pages /Count 1 /Kids 3 0 R >>");
  }
  objects[1] = fmt::format("<< /Type /Pages /Count 102 /Kids [{}] >>", nodes);
  Write("nodes.pdf", PdfOfObjects(objects));
  const std::vector<std::string> commands[] = {
      {"convert", "-o", "out"},         {"convert", "-o", "out", "--set", "Bates numbers"},
      {"combine", "-o", "out/all.pdf"}, {"layer", "-o", "out/all.pdf"},
      {"package", "-o", "out/all.pdf"},
  };
  for (std::vector<std::string> command : commands) {
    SCOPED_TRACE(command[0]);
    std::filesystem::remove_all("out");
    std::filesystem::create_directory("out");
    // The accepted file stands before and after the refused ones. Combining adds its 101 pages
    // twice, which makes 202, while layering puts both copies on the same 101 pages.
    command.insert(command.end(), {"few.pdf", "many.pdf", "nodes.pdf", "few.pdf"});
    const Outcome outcome = Ravelo(command);
    EXPECT_EQ(outcome.status, 1);
    for (const char* refused : {"many.pdf", "nodes.pdf"}) {
      EXPECT_THAT(outcome.err,
                  HasSubstr(refused + std::string(": the PDF is damaged (its page tree names")));
    }
    const std::string result = command[0] == "convert" ? "out/few.pdf" : "out/all.pdf";
    EXPECT_TRUE(IsSoundPdf(result));
    if (command[0] != "package") {
      EXPECT_EQ(PageCount(result), command[0] == "combine" ? 202 : 101);
    }
  }
}

TEST_F(Saving, ABrokenCrossReferenceTableIsRepaired) {
  std::string source = Read("in.pdf");
  // The inserted line shifts the objects away from the offsets in the table. The other two
  // variants are made from this one, so their offsets are wrong too, and they also lack the end or
  // the /Size.
  source.insert(source.find("1 0 obj"), "% these bytes move every object\n");
  const std::string without_size = std::string(source).replace(source.rfind("/Size"), 5, "/Lost");
  for (const std::string& damaged :
       {source, source.substr(0, source.rfind("startxref")), without_size}) {
    Write("in.pdf", damaged);
    ASSERT_EQ(Convert("").status, 0);
    EXPECT_TRUE(IsSoundPdf(kResult));
    EXPECT_EQ(PdfText(kResult), "one two three");
  }
}

TEST_F(Saving, ARepairThatWouldLoseAPageOrItsContentIsRefused) {
  const std::string whole = Read("in.pdf");
  for (const auto& [number, reason] :
       {std::pair(7, "pages are missing"), {6, "content is missing"}}) {
    const size_t object = whole.find(fmt::format("{} 0 obj", number));
    // Cuts the object out up to its endobj. This puts later offsets out too, so the file needs a
    // repair, and the repair has to notice what is gone.
    Write("in.pdf", whole.substr(0, object) + whole.substr(whole.find("endobj", object)));
    EXPECT_THAT(Convert("").err, HasSubstr(reason));
    EXPECT_FALSE(Exists(kResult));
  }
}

// A linearized file has a trailer at its start, so any part of it looks repairable.
TEST_F(Saving, AFileThatLostContentWithItsEndIsRefused) {
  ASSERT_EQ(Convert("").status, 0);
  const std::string whole = Read(kResult);
  for (const char* last_kept : {"(one", "(two", "(three"}) {
    Write("in.pdf", whole.substr(0, whole.find(last_kept)));
    const Outcome outcome = Convert("");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_THAT(outcome.err, HasSubstr("cut off"));
    // A refused file leaves the earlier result as it was, even with --overwrite.
    EXPECT_EQ(Read(kResult), whole);
  }
}

// The two parts of each file's identifier in the folder, in hexadecimal, by pikepdf.
std::map<std::string, std::pair<std::string, std::string>> FileIdentifiers(
    const std::string& folder) {
  const Outcome outcome =
      RunProgram({"/usr/bin/python3", "-c",
                  "import pathlib, sys, pikepdf\n"
                  "for path in sorted(pathlib.Path(sys.argv[1]).iterdir()):\n"
                  "    with pikepdf.open(path) as pdf:\n"
                  "        print(path.name, *(bytes(part).hex() for part in pdf.trailer.ID))\n",
                  folder});
  EXPECT_EQ(outcome.status, 0) << outcome;
  std::map<std::string, std::pair<std::string, std::string>> identifiers;
  std::istringstream lines(outcome.out);
  // Reads three words to a line, so it counts on file names without spaces.
  for (std::string name, first, second; lines >> name >> first >> second;) {
    identifiers[name] = {first, second};
  }
  return identifiers;
}

// Results made in the same second from equal sources still differ in both parts or in the
// second; a result from a PDF keeps the first part of its source's.
TEST_F(Saving, NoTwoResultsShareAFileIdentifier) {
  constexpr int kCopies = 30;
  const std::string first(32, 'a');
  Write("in.pdf", PdfOfObjects(OnePage(), "/ID [<" + first + "> <" + std::string(32, 'b') + ">]"));
  ASSERT_EQ(RunProgram({"convert", "-size", "8x8", "xc:red", "in.png"}).status, 0);
  std::vector<std::string> arguments = {"convert", "-o", "out"};
  for (int i = 0; i < kCopies; ++i) {
    for (const char* kind : {"pdf", "png"}) {
      const std::string copy = fmt::format("copy{}.{}", i, kind);
      std::filesystem::copy_file(std::string("in.") + kind, copy);
      arguments.push_back(copy);
    }
  }
  ASSERT_EQ(Ravelo(arguments).status, 0);
  const auto identifiers = FileIdentifiers("out");
  EXPECT_EQ(identifiers.size(), 2u * kCopies);
  std::set<std::pair<std::string, std::string>> pairs;
  std::set<std::string> firsts;
  for (const auto& [name, pair] : identifiers) {
    pairs.insert(pair);
    firsts.insert(pair.first);
  }
  EXPECT_EQ(pairs.size(), 2u * kCopies);
  // The 30 results from PDFs share their source's first part, and those from images have one each
  // of their own: 30 + 1.
  EXPECT_EQ(firsts.size(), kCopies + 1u);
  EXPECT_EQ(identifiers.at("copy0.pdf").first, first);
}

}  // namespace
}  // namespace ravelo::test
