/*
 * Renders CommonMark to HTML by parsing it into a cmark tree, changing the tree and letting cmark
 * write it out. RenderMarkdownUtf8 replaces control characters, parses, then runs Defuse, which
 * turns raw HTML into text and drops or converts links and images, and after it AddLinks, which
 * links names and bare addresses in the text that remains. Both collect nodes first and change the
 * tree only when the iterator is gone. A new node belongs to a NodePtr until release() hands it to
 * the tree; a node taken out of the tree is freed by hand.
 */
#include "export/site/markdown.h"

#include <cmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "export/doc_tags.h"
#include "export/site/prose_links.h"
#include "html/markup.h"
#include "platform/text.h"

namespace scrivel {
namespace {

struct NodeFree {
  void operator()(cmark_node* node) const { cmark_node_free(node); }
};
using NodePtr = std::unique_ptr<cmark_node, NodeFree>;

struct IterFree {
  void operator()(cmark_iter* iter) const { cmark_iter_free(iter); }
};

// Browsers drop tabs and line ends anywhere in an address and blanks and
// controls around it before they read its scheme; so does this.
bool SafeAddress(std::string_view url) {
  // Works on a copy without tabs and line ends, so "java<tab>script:x" is read as "javascript:x"
  // and refused.
  std::string cleaned;
  for (const char c : url) {
    if (c != '\t' && c != '\n' && c != '\r') cleaned.push_back(c);
  }
  std::size_t begin = 0;
  while (begin < cleaned.size() && static_cast<unsigned char>(cleaned[begin]) <= ' ') ++begin;
  const std::string_view address = std::string_view(cleaned).substr(begin);
  std::size_t i = 0;
  auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (i < address.size() && alpha(address[i])) {
    ++i;
    while (i < address.size() && (alpha(address[i]) || digit(address[i]) || address[i] == '+' ||
                                  address[i] == '-' || address[i] == '.')) {
      ++i;
    }
  }
  // A scheme is a letter, then letters, digits, "+", "-" or ".", up to a ":". "other.html#L3"
  // stops at the "#" and "jav%61script:y" at the "%", so both count as relative and pass.
  if (i == 0 || i >= address.size() || address[i] != ':') return true;  // no scheme: relative
  const std::string_view scheme = address.substr(0, i);
  return EqualsIgnoringAsciiCase(scheme, "http") || EqualsIgnoringAsciiCase(scheme, "https") ||
         EqualsIgnoringAsciiCase(scheme, "mailto");
}

// Moves the children of node before it and frees it.
void Unwrap(cmark_node* node) {
  // Inserting a child before node also takes it out of node, so the first child is a new one each
  // time and the order is kept.
  while (cmark_node* child = cmark_node_first_child(node)) {
    cmark_node_insert_before(node, child);
  }
  cmark_node_free(node);
}

// A null literal becomes an empty text. cmark copies the string, so a caller may pass the c_str()
// of a temporary.
NodePtr TextNode(const char* literal) {
  NodePtr text(cmark_node_new(CMARK_NODE_TEXT));
  cmark_node_set_literal(text.get(), literal != nullptr ? literal : "");
  return text;
}

// A link cannot hold a link, and an image becomes one: a link or image
// within a link or an image's description becomes its text.
bool InsideLink(cmark_node* node) {
  // Starts at the parent, so a link is not inside itself.
  for (cmark_node* up = cmark_node_parent(node); up != nullptr; up = cmark_node_parent(up)) {
    const cmark_node_type type = cmark_node_get_type(up);
    if (type == CMARK_NODE_LINK || type == CMARK_NODE_IMAGE) return true;
  }
  return false;
}

// Rewrites what must not reach a page; nodes are collected first, since the
// iterator must not see the tree change under it.
void Defuse(cmark_node* document, const MarkdownLinks& links) {
  std::vector<cmark_node*> found;
  {
    std::unique_ptr<cmark_iter, IterFree> iter(cmark_iter_new(document));
    cmark_event_type event;
    while ((event = cmark_iter_next(iter.get())) != CMARK_EVENT_DONE) {
      // A node that can hold others is met on entering and on leaving; taking both would list it,
      // and later free it, twice.
      if (event != CMARK_EVENT_ENTER) continue;
      switch (cmark_node_get_type(cmark_iter_get_node(iter.get()))) {
        case CMARK_NODE_HTML_INLINE:
        case CMARK_NODE_HTML_BLOCK:
        case CMARK_NODE_LINK:
        case CMARK_NODE_IMAGE:
          found.push_back(cmark_iter_get_node(iter.get()));
          break;
        default:
          break;
      }
    }
  }
  // Children come after their parents: undo in reverse, so a link is only
  // unwrapped once what it holds is done.
  for (auto it = found.rbegin(); it != found.rend(); ++it) {
    cmark_node* node = *it;
    switch (cmark_node_get_type(node)) {
      case CMARK_NODE_HTML_INLINE: {
        NodePtr text = TextNode(cmark_node_get_literal(node));
        // Replacing only unlinks the old node, which is why it is freed right after.
        cmark_node_replace(node, text.release());
        cmark_node_free(node);
        break;
      }
      case CMARK_NODE_HTML_BLOCK: {
        // A block keeps its line breaks as the paragraph's soft breaks.
        std::string literal = cmark_node_get_literal(node) ? cmark_node_get_literal(node) : "";
        // Without this the line end that closes the block would leave an empty text and a soft
        // break at the end of the paragraph.
        while (!literal.empty() && (literal.back() == '\n' || literal.back() == '\r')) {
          literal.pop_back();
        }
        NodePtr paragraph(cmark_node_new(CMARK_NODE_PARAGRAPH));
        std::size_t start = 0;
        // Each line becomes a text, with a soft break between two: "<div>\n<b>x</b>\n</div>" gives
        // three texts and two breaks. The last line has no "\n" after it and ends the loop.
        while (true) {
          const std::size_t end = literal.find('\n', start);
          std::string line = literal.substr(start, end == std::string::npos ? end : end - start);
          if (!line.empty() && line.back() == '\r') line.pop_back();
          cmark_node_append_child(paragraph.get(), TextNode(line.c_str()).release());
          if (end == std::string::npos) break;
          cmark_node_append_child(paragraph.get(), cmark_node_new(CMARK_NODE_SOFTBREAK));
          start = end + 1;
        }
        cmark_node_replace(node, paragraph.release());
        cmark_node_free(node);
        break;
      }
      case CMARK_NODE_LINK: {
        const char* url = cmark_node_get_url(node);
        // Ancestors are still in place here because of the reverse order. In "![[x](b)](c)" the
        // link to b sees the image around it and becomes "x" before the image itself becomes the
        // link to c.
        if (!SafeAddress(url != nullptr ? url : "") || InsideLink(node)) Unwrap(node);
        break;
      }
      case CMARK_NODE_IMAGE: {
        const char* url = cmark_node_get_url(node);
        // The callback is asked before the address is checked, so an image the site has a copy of
        // is shown whatever its own address looks like. An image inside a link is never offered to
        // it.
        if (links.image && !InsideLink(node)) {
          if (const std::optional<std::string> copy = links.image(url != nullptr ? url : "")) {
            cmark_node_set_url(node, copy->c_str());
            break;
          }
        }
        if (SafeAddress(url != nullptr ? url : "") && !InsideLink(node)) {
          NodePtr link(cmark_node_new(CMARK_NODE_LINK));
          // url points into node. cmark copies it here, so node can be freed below.
          cmark_node_set_url(link.get(), url);
          cmark_node_set_title(link.get(), cmark_node_get_title(node));
          // Appending moves the child, so the loop ends once the description has become the text
          // of the link.
          while (cmark_node* child = cmark_node_first_child(node)) {
            cmark_node_append_child(link.get(), child);
          }
          cmark_node_replace(node, link.release());
          cmark_node_free(node);
        } else {
          // Only the description is left, in the place of the image.
          Unwrap(node);
        }
        break;
      }
      default:
        break;
    }
  }
}

// The bare web addresses of text: "http://" or "https://" at the start of a
// word, to the next blank or "<", less the punctuation that ends a sentence
// and a ")" that closes nothing of the address.
std::vector<ProseSpan> BareAddresses(std::string_view text) {
  std::vector<ProseSpan> spans;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t at = [&] {
      for (std::size_t k = i; k + 7 < text.size(); ++k) {
        const std::string_view rest = text.substr(k);
        if (EqualsIgnoringAsciiCase(rest.substr(0, 7), "http://") ||
            EqualsIgnoringAsciiCase(rest.substr(0, 8), "https://")) {
          return k;
        }
      }
      return text.size();
    }();
    if (at == text.size()) break;
    const auto alnum = [](char c) {
      return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    };
    std::size_t end = at;
    while (end < text.size() && static_cast<unsigned char>(text[end]) > ' ' && text[end] != '<' &&
           text[end] != '>' && text[end] != '"' && text[end] != '`') {
      ++end;
    }
    if (at > 0 && alnum(text[at - 1])) {
      i = end;
      continue;
    }
    while (end > at) {
      const char last = text[end - 1];
      if (std::string_view(".,:;!?'*_~").find(last) != std::string_view::npos) {
        --end;
        continue;
      }
      if (last == ')') {
        const std::string_view url = text.substr(at, end - at);
        if (std::count(url.begin(), url.end(), '(') < std::count(url.begin(), url.end(), ')')) {
          --end;
          continue;
        }
      }
      break;
    }
    const std::size_t scheme = text[at + 4] == ':' ? 7 : 8;
    if (end > at + scheme) spans.push_back({at, end, std::string(text.substr(at, end - at))});
    i = end > at ? end : at + 1;
  }
  return spans;
}

NodePtr LinkNode(const std::string& url, const std::string& shown) {
  NodePtr link(cmark_node_new(CMARK_NODE_LINK));
  cmark_node_set_url(link.get(), url.c_str());
  cmark_node_append_child(link.get(), TextNode(shown.c_str()).release());
  return link;
}

// Links the names and bare addresses of the texts and code spans that no
// link holds.
void AddLinks(cmark_node* document, const MarkdownLinks& links) {
  if (links.prose == nullptr && !links.bareAddresses) return;
  // Emphasis left unmatched leaves a name in pieces ("Event", "_", "Undo").
  cmark_consolidate_text_nodes(document);
  std::vector<cmark_node*> found;
  {
    std::unique_ptr<cmark_iter, IterFree> iter(cmark_iter_new(document));
    cmark_event_type event;
    while ((event = cmark_iter_next(iter.get())) != CMARK_EVENT_DONE) {
      if (event != CMARK_EVENT_ENTER) continue;
      cmark_node* node = cmark_iter_get_node(iter.get());
      const cmark_node_type type = cmark_node_get_type(node);
      // Text in a link or in the description of an image that is shown stays as it is, since links
      // can't nest.
      if ((type == CMARK_NODE_TEXT || type == CMARK_NODE_CODE) && !InsideLink(node)) {
        found.push_back(node);
      }
    }
  }
  for (cmark_node* node : found) {
    const char* literal = cmark_node_get_literal(node);
    const std::string text = literal != nullptr ? literal : "";
    if (cmark_node_get_type(node) == CMARK_NODE_CODE) {
      if (links.prose == nullptr) continue;
      if (const std::optional<std::string> url = links.prose->OfCode(text)) {
        NodePtr link(cmark_node_new(CMARK_NODE_LINK));
        cmark_node_set_url(link.get(), url->c_str());
        // release() gives the link to the tree, so a plain pointer is kept for moving the code
        // span into it. The link goes in before node while node still marks the place.
        cmark_node* held = link.get();
        cmark_node_insert_before(node, link.release());
        cmark_node_append_child(held, node);
      }
      continue;
    }
    std::vector<ProseSpan> spans;
    if (links.bareAddresses) spans = BareAddresses(text);
    if (links.prose != nullptr) {
      // Names between the addresses only.
      std::vector<ProseSpan> merged;
      std::size_t from = 0;
      // Looks for names from the end of the last address up to end. The spans found count from the
      // start of that piece, so from is added to make them offsets into text.
      const auto names = [&](std::size_t end) {
        for (ProseSpan span : links.prose->In(std::string_view(text).substr(from, end - from))) {
          span.begin += from;
          span.end += from;
          merged.push_back(std::move(span));
        }
      };
      for (ProseSpan& address : spans) {
        names(address.begin);
        from = address.end;
        merged.push_back(std::move(address));
      }
      names(text.size());
      spans = std::move(merged);
    }
    if (spans.empty()) continue;
    // plain is the end of what has been written so far. The spans must be in ascending order and
    // must not overlap, or text would be lost or repeated. Each piece goes right before node, so
    // the pieces end up in reading order.
    std::size_t plain = 0;
    for (const ProseSpan& span : spans) {
      if (span.begin > plain) {
        cmark_node_insert_before(
            node, TextNode(text.substr(plain, span.begin - plain).c_str()).release());
      }
      cmark_node_insert_before(
          node, LinkNode(span.url, text.substr(span.begin, span.end - span.begin)).release());
      plain = span.end;
    }
    if (plain < text.size())
      cmark_node_insert_before(node, TextNode(text.substr(plain).c_str()).release());
    // The pieces now hold the whole text; leaving the old node would show it twice.
    cmark_node_free(node);
  }
}

}  // namespace

// Cleans and parses the source just as RenderMarkdownUtf8 does, so the addresses are spelled as
// MarkdownLinks::image will be given them. The tree is not rewritten first, so images within links
// are listed too, and an address named twice appears twice.
std::vector<std::string> MarkdownImages(std::string_view source) {
  const std::string utf8 = WithoutControlCharacters(source);
  NodePtr document(cmark_parse_document(utf8.data(), utf8.size(), CMARK_OPT_VALIDATE_UTF8));
  std::vector<std::string> images;
  if (!document) return images;
  std::unique_ptr<cmark_iter, IterFree> iter(cmark_iter_new(document.get()));
  cmark_event_type event;
  while ((event = cmark_iter_next(iter.get())) != CMARK_EVENT_DONE) {
    cmark_node* node = cmark_iter_get_node(iter.get());
    if (event != CMARK_EVENT_ENTER || cmark_node_get_type(node) != CMARK_NODE_IMAGE) continue;
    const char* url = cmark_node_get_url(node);
    images.emplace_back(url != nullptr ? url : "");
  }
  return images;
}

std::string RenderMarkdownUtf8(std::string_view source, const MarkdownLinks& links) {
  // The renderer escapes its texts itself and lets control characters by.
  const std::string utf8 = WithoutControlCharacters(source);
  NodePtr document(cmark_parse_document(utf8.data(), utf8.size(), CMARK_OPT_VALIDATE_UTF8));
  if (!document) return {};
  // Defuse has to come first: the raw HTML and dropped links it turns into text can then get links
  // to names, and AddLinks sees which links are left when it avoids nesting.
  Defuse(document.get(), links);
  AddLinks(document.get(), links);
  // The library's own safe mode stays on behind the rewrite above.
  char* html = cmark_render_html(document.get(), CMARK_OPT_DEFAULT);
  if (html == nullptr) return {};
  std::string result(html);
  // cmark made the string with its default allocator, so that allocator frees it, once result
  // holds a copy.
  cmark_get_default_mem_allocator()->free(html);
  return result;
}

std::string RenderCommentUtf8(std::string_view utf8, const ProseLinks* prose) {
  // Separator lines go before the parse, or "Title" above "=====" would be read as a heading. Bare
  // addresses stay text and no image callback is given, so no image of a comment is shown.
  return RenderMarkdownUtf8(WithoutSeparatorLines(utf8), {prose, false, {}});
}

}  // namespace scrivel
