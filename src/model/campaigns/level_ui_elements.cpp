/*
 * Fills the elements without a body in two steps. A read function sets the kind, takes the slots
 * with their defaults, and then hands read_attributes the matching attribute function, which is
 * called for keys other than id and hidden. For a slot, an attribute function changes the value
 * and leaves the offset alone; it returns false for an unknown key, which ends the parse. The
 * order of the slot-taking calls is the buffer layout, so moving one shifts the offsets of others.
 */
#include "model/campaigns/level_ui_elements.hpp"

namespace korvella {

namespace {

bool text_attribute(UiParse& p, UiElement& element, const std::string& key) {
    UiText& t = element.text;
    // x and y are parts of one Point in a single word slot, so giving one leaves the other at its
    // default.
    if (key == "x") t.position.value.x = read_coordinate(p);
    else if (key == "y") t.position.value.y = read_coordinate(p);
    else if (key == "v_align") t.v_align.value = parse_vertical_alignment(p);
    else if (key == "bold") t.font.value = UiFont::font_bold;
    else if (key == "size") t.size.value = read_number(p);
    else if (key == "color") t.color.value = read_number(p);
    else if (key == "text") t.text.value = read_escaped_text(p);
    else return false;
    // Runs after every accepted key; until text is given, the value is empty and passes.
    check_text_fits(p, t.text.value);
    return true;
}

// No x: only the level's simulation moves it sideways.
bool disassembly_text_attribute(UiParse& p, UiElement& element, const std::string& key) {
    UiDisassemblyText& t = element.disassembly_text;
    // bold takes no "=" and can only switch the font to bold. default_text has no slot, so it
    // needs no length check, and its escapes stay as written.
    if (key == "width") t.width.value = read_number(p);
    else if (key == "y") t.position.value.y = read_coordinate(p);
    else if (key == "bold") t.font.value = UiFont::font_bold;
    else if (key == "size") t.size.value = read_number(p);
    else if (key == "color") t.color.value = read_number(p);
    else if (key == "default_text") t.default_text = read_quoted_text(p);
    else return false;
    return true;
}

bool address_attribute(UiParse& p, UiElement& element, const std::string& key) {
    UiDisassemblyTextAddress& t = element.disassembly_text_address;
    // The address and the instruction have separate colour keys; a plain color is answered with
    // false.
    if (key == "x") t.position.value.x = read_coordinate(p);
    else if (key == "y") t.position.value.y = read_coordinate(p);
    else if (key == "bold") t.font.value = UiFont::font_bold;
    else if (key == "size") t.size.value = read_number(p);
    else if (key == "address_color") t.color_address.value = read_number(p);
    else if (key == "instruction_color") t.color_instruction.value = read_number(p);
    else return false;
    return true;
}

bool description_attribute(UiParse& p, UiElement& element, const std::string& key) {
    UiDisassemblyTextDescription& t = element.disassembly_text_description;
    // x is not a key here either, so a file that gives it fails.
    if (key == "width") t.width.value = read_number(p);
    else if (key == "y") t.position.value.y = read_coordinate(p);
    else if (key == "bold") t.font.value = UiFont::font_bold;
    else if (key == "size") t.size.value = read_number(p);
    else if (key == "instruction_color") t.color_instruction.value = read_number(p);
    else if (key == "description_color") t.color_description.value = read_number(p);
    else if (key == "color_row_header") t.color_row_header.value = read_number(p);
    else if (key == "default_text") t.default_text = read_quoted_text(p);
    else return false;
    return true;
}

bool image_attribute(UiParse& p, UiElement& element, const std::string& key) {
    UiImage& t = element.image;
    if (key == "x") t.position.value.x = read_coordinate(p);
    else if (key == "y") t.position.value.y = read_coordinate(p);
    else if (key == "v_align") t.v_align.value = parse_vertical_alignment(p);
    else if (key == "h_align") t.h_align.value = parse_horizontal_alignment(p);
    else if (key == "file") t.file.value = read_quoted_text(p);
    else return false;
    // The file name sits in a text slot, so it must fit in 9,992 bytes; its escapes are not
    // resolved.
    check_text_fits(p, t.file.value);
    return true;
}

}  // namespace

void read_text_element(UiParse& p, UiElement& element) {
    element.kind = ui_text;
    UiText& t = element.text;
    // In a file's first element hidden has offset 0, so position gets 8, v_align 16, font 24, size
    // 32 and color 40; the next element starts at 48.
    t.position = shared_word(p, Point{});
    t.v_align = shared_word(p, ui_middle);
    t.font = shared_word(p, UiFont::font_normal);
    t.size = shared_word(p, UI_DEFAULT_SIZE);
    t.color = shared_word(p, UI_WHITE);
    // Text slots have their own counter: the first text of a file lands at 10,000 and the next at
    // 20,000, however many words were taken between them.
    t.text = ui_shared(std::string(), next_str(p));
    read_attributes(p, element, "text", text_attribute);
}

void read_disassembly_text_element(UiParse& p, UiElement& element) {
    element.kind = ui_disassembly_text;
    UiDisassemblyText& t = element.disassembly_text;
    t.position = shared_word(p, Point{});
    t.width = shared_word(p, uint32_t{0});
    t.font = shared_word(p, UiFont::font_normal);
    t.size = shared_word(p, UI_DEFAULT_SIZE);
    t.color = shared_word(p, UI_WHITE);
    // Two read-only words that no attribute can set; with hidden the element uses 8 words, or 64
    // bytes.
    t.instruction = instruction_slots(p);
    read_attributes(p, element, "disassembly_text", disassembly_text_attribute);
}

void read_disassembly_text_address_element(UiParse& p, UiElement& element) {
    element.kind = ui_disassembly_text_address;
    UiDisassemblyTextAddress& t = element.disassembly_text_address;
    t.position = shared_word(p, Point{});
    t.font = shared_word(p, UiFont::font_normal);
    t.size = shared_word(p, UI_DEFAULT_SIZE);
    t.color_address = shared_word(p, UI_WHITE);
    t.color_instruction = shared_word(p, UI_WHITE);
    // The instruction words come last, 48 and 56 bytes after the element's hidden word.
    t.instruction = instruction_slots(p);
    read_attributes(p, element, "disassembly_text_address", address_attribute);
}

void read_disassembly_text_description_element(UiParse& p, UiElement& element) {
    element.kind = ui_disassembly_text_description;
    UiDisassemblyTextDescription& t = element.disassembly_text_description;
    t.position = shared_word(p, Point{});
    t.width = shared_word(p, uint32_t{0});
    t.font = shared_word(p, UiFont::font_normal);
    t.size = shared_word(p, UI_DEFAULT_SIZE);
    t.color_instruction = shared_word(p, UI_WHITE);
    t.color_description = shared_word(p, UI_WHITE);
    // Only the row header starts orange; the other two colours start white.
    t.color_row_header = shared_word(p, UI_ORANGE);
    t.instruction = instruction_slots(p);
    read_attributes(p, element, "disassembly_text_description", description_attribute);
}

void read_image_element(UiParse& p, UiElement& element) {
    element.kind = ui_image;
    UiImage& t = element.image;
    t.position = shared_word(p, Point{});
    // The horizontal alignment takes the word before the vertical one. The order of the tests in
    // image_attribute has no effect on this.
    t.h_align = shared_word(p, ui_center);
    t.v_align = shared_word(p, ui_middle);
    t.file = ui_shared(std::string(), next_str(p));
    read_attributes(p, element, "image", image_attribute);
}

}  // namespace korvella
