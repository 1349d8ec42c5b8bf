// The reader's test of locale "pt-BR": whether a phrase, standing as a word
// of its own, is one a person reading the text would take for a date.
//
// The grammar finds the phrases of the language wherever they stand; many of
// its words are also other words. "ter" is far more often the verb than
// Tuesday, "segunda" the ordinal than Monday, "hoje em dia" means "nowadays",
// and "em dois dias" is often how long something took. Each rule below looks
// at no more than the words next to the phrase.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string_view>
#include <type_traits>
#include <variant>

#include "locales/pt_br.hpp"
#include "scanning/letter_case.hpp"
#include "words.hpp"

namespace quandora::locales::pt_br {
namespace {

using scanning::letter_case::PartlyFolded;

// A word as the rules see it: where it stands in the text, and its lower
// case, for comparing with the lists below (all lower case). The lower case
// is found once, when the word is: a rule compares a word with several
// lists, and a phrase's neighbours go through several rules. Most words lie
// in the part of the text that the scan has folded; the others are folded
// here (a word begins with a whole character, so folding it alone gives what
// folding it in the text does).
class Word {
public:
    Word(const PartlyFolded& text, std::string_view written)
        : written_(written), size_(std::min(written.size(), words::max_word)) {
        const std::string_view cut = written.substr(0, size_);
        if (!cut.empty() && text.holds(cut)) {  // an empty word may point nowhere
            in_text_ = text.lower_case_of(cut).data();
        } else {
            scanning::letter_case::fold(cut, own_.data());
        }
    }
    std::string_view written() const { return written_; }
    std::string_view lower() const { return {in_text_ != nullptr ? in_text_ : own_.data(), size_}; }
    bool empty() const { return written_.empty(); }

private:
    std::string_view written_;
    std::size_t size_;  // of the lower case: a long word is cut, as words.hpp cuts one
    const char* in_text_ = nullptr;  // the lower case in the folded text, or null when it is own_
    std::array<char, words::max_word> own_;
};

// Whether a gap between two words is blanks alone (a line break ends a
// sentence or a line of a list as well as punctuation does).
bool is_blank_gap(std::string_view gap) {
    if (gap.empty()) return false;
    for (const char c : gap)
        if (!words::is_blank(c)) return false;
    return true;
}

// Whether a gap is white space with at most one line break: the words on
// both sides may belong to one sentence of a text wrapped at a fixed width.
bool is_space_gap(std::string_view gap) {
    if (gap.empty()) return false;
    int line_breaks = 0;
    for (const char c : gap) {
        if (c == '\n') ++line_breaks;
        else if (c != ' ' && c != '\t' && c != '\r') return false;
    }
    return line_breaks <= 1;
}

// A word next to a position, and the characters between them (words.hpp).
// What the gap is made of is found once, with the word: the rules ask it of
// a phrase's neighbours again and again.
struct Neighbour {
    Word word;
    std::string_view gap;
    bool blank_gap;  // is_blank_gap(gap)
    bool space_gap;  // is_space_gap(gap)

    Neighbour(const PartlyFolded& text, const words::Neighbour& n)
        : word(text, n.word), gap(n.gap), blank_gap(is_blank_gap(n.gap)), space_gap(blank_gap || is_space_gap(n.gap)) {}
};

Neighbour word_before(const PartlyFolded& text, std::size_t pos) {
    return {text, words::word_before(text.written, pos)};
}
// Whether a word begins with a capital: an ASCII one or a Latin-1 one.
bool begins_with_capital(std::string_view word) {
    const auto* p = reinterpret_cast<const unsigned char*>(word.data());
    const std::size_t first = !word.empty() && p[0] == scanning::letter_case::latin1_lead ? 1 : 0;
    return first < word.size() && scanning::letter_case::is_upper_byte(p, first);
}

// A line that begins with a capital begins a sentence, a message or an item
// of its own ("Vamos ter reunião na segunda\nTenho que sair"): where a
// sentence of wrapped text goes on to the next line, it goes on in lower
// case. So the word after such a line break is no word the phrase's
// sentence goes on with.
Neighbour word_after(const PartlyFolded& text, std::size_t pos) {
    Neighbour after{text, words::word_after(text.written, pos)};
    if (after.space_gap && !after.blank_gap && begins_with_capital(after.word.written())) after.space_gap = false;
    return after;
}

// A byte as the tests of WordList and WordFilter tell it, which is as
// folding leaves it: a letter in either case as one class of its own, every
// byte past ASCII as one (folding keeps a byte within ASCII or out of it),
// any other byte as one more.
constexpr std::uint8_t byte_class(unsigned char byte) {
    if (byte >= 0x80) return 26;
    if (byte >= 'A' && byte <= 'Z') return static_cast<std::uint8_t>(byte - 'A');
    if (byte >= 'a' && byte <= 'z') return static_cast<std::uint8_t>(byte - 'a');
    return 27;
}
constexpr std::size_t byte_class_count = 28;
constexpr std::array<std::uint8_t, 0x100> byte_classes = [] {
    std::array<std::uint8_t, 0x100> classes{};
    for (std::size_t byte = 0; byte < 0x100; ++byte) classes[byte] = byte_class(static_cast<unsigned char>(byte));
    return classes;
}();

// A list of words in lower case, ordered by length, so that a word is
// compared only with the items of its own length: most words of a text have
// no item of their length in a list, or one or two.
template <std::size_t N>
class WordList {
public:
    consteval WordList(const std::string_view (&items)[N]) { build(items); }
    // From words found at compile time (word_spellings, below).
    struct Found {};
    consteval WordList(Found, const std::array<std::string_view, N>& items) { build(items); }

    // The length of the longest item, in bytes: a longer word is none of them.
    constexpr std::size_t longest() const { return longest_; }
    constexpr const std::array<std::string_view, N>& items() const { return items_; }

    // Whether a word written with `byte` first, or last, in any case, may be
    // one of the items: most words next to a phrase are turned away by this
    // one test, before they are walked over and folded.
    constexpr bool may_begin_with(unsigned char byte) const { return first_bytes_[byte]; }
    constexpr bool may_end_with(unsigned char byte) const { return last_bytes_[byte]; }

    // Whether a word written so, in any case, may be one of the items, by its
    // length and by its first and last bytes taken together: a walk over the
    // words of a clause asks this of each word for several lists, and the
    // two bytes apart let through words that no item begins and ends as
    // ("de" begins as "disse" does and ends as "que" does).
    constexpr bool may_be(std::string_view written) const {
        if (written.size() < shortest_ || written.size() > longest_) return false;
        const std::uint8_t first = byte_classes[static_cast<unsigned char>(written.front())];
        const std::uint8_t last = byte_classes[static_cast<unsigned char>(written.back())];
        return ((last_classes_by_first_[first] >> last) & 1) != 0;
    }

    bool contains(std::string_view word) const {
        if (word.size() > max_length) return false;
        for (std::size_t i = first_of_length_[word.size()]; i < first_of_length_[word.size() + 1]; ++i)
            if (same_bytes(items_[i], word)) return true;
        return false;
    }

private:
    template <class Items>
    consteval void build(const Items& items) {
        std::size_t count = 0;
        for (std::size_t length = 0; length <= max_length; ++length) {
            first_of_length_[length] = static_cast<std::uint8_t>(count);
            for (const std::string_view item : items)
                if (item.size() == length) items_[count++] = item;
        }
        first_of_length_[max_length + 1] = static_cast<std::uint8_t>(count);
        if (count != N) throw "an item is empty or longer than a word the rules look at";
        shortest_ = max_length;
        std::uint32_t last_classes = 0;
        for (const std::string_view item : items) {
            longest_ = item.size() > longest_ ? item.size() : longest_;
            shortest_ = item.size() < shortest_ ? item.size() : shortest_;
            const std::uint32_t last = std::uint32_t{1} << byte_class(static_cast<unsigned char>(item.back()));
            last_classes_by_first_[byte_class(static_cast<unsigned char>(item.front()))] |= last;
            last_classes |= last;
        }
        for (std::size_t byte = 0; byte < 0x100; ++byte) {
            const std::uint8_t c = byte_class(static_cast<unsigned char>(byte));
            first_bytes_[byte] = last_classes_by_first_[c] != 0;
            last_bytes_[byte] = ((last_classes >> c) & 1) != 0;
        }
        // A word as long as max_word may have been cut from a longer one.
        if (longest_ >= max_length) throw "an item is as long as a word that is cut";
    }

    static constexpr std::size_t max_length = words::max_word;

    // Of two words of the same length, a few bytes each: compared here rather
    // than by a call to memcmp.
    static bool same_bytes(std::string_view item, std::string_view word) {
        for (std::size_t i = 0; i < item.size(); ++i)
            if (item[i] != word[i]) return false;
        return true;
    }
    std::array<std::string_view, N> items_{};
    std::array<std::uint8_t, max_length + 2> first_of_length_{};
    // By byte as written, from its byte_class: a test is one load.
    std::array<bool, 0x100> first_bytes_{};
    std::array<bool, 0x100> last_bytes_{};
    // By the byte_class of an item's first byte, a bit for that of its last.
    std::array<std::uint32_t, byte_class_count> last_classes_by_first_{};
    std::size_t longest_ = 0;
    std::size_t shortest_ = 0;
};

// Whether a word written so may be an item of one of several lists, or a
// past form by its ending (past_endings below): one test of its length, its
// first byte and its last byte together. A walk over the words of a clause
// asks it of each word before any list's own test; it turns away what all
// of those would, and more, since a length goes with the first and last
// bytes of the items that have it.
class WordFilter {
public:
    // Any word of `shortest` bytes or more that ends in `letter`, in either case.
    struct Ending {
        char letter;
        std::size_t shortest;
    };

    template <std::size_t... N>
    consteval WordFilter(std::initializer_list<Ending> endings, const WordList<N>&... lists) {
        (add(lists.items()), ...);
        for (const Ending& ending : endings)
            for (auto& by_last : lengths_)
                by_last[byte_class(static_cast<unsigned char>(ending.letter))] |= ~std::uint32_t{0} << ending.shortest;
    }

    constexpr bool may_be(std::string_view written) const {
        if (written.empty()) return false;
        const std::uint8_t first = byte_classes[static_cast<unsigned char>(written.front())];
        const std::uint8_t last = byte_classes[static_cast<unsigned char>(written.back())];
        return ((lengths_[first][last] >> std::min(written.size(), longest)) & 1) != 0;
    }

private:
    // Bit L: a length of L bytes; the last bit, that length or more.
    static constexpr std::size_t longest = 31;

    template <class Items>
    consteval void add(const Items& items) {
        for (const std::string_view item : items) {
            if (item.size() >= longest) throw "an item is longer than a filter tells";
            lengths_[byte_class(static_cast<unsigned char>(item.front()))]
                    [byte_class(static_cast<unsigned char>(item.back()))] |= std::uint32_t{1} << item.size();
        }
    }

    // By the byte classes of a word's first and last bytes, its lengths.
    std::array<std::array<std::uint32_t, byte_class_count>, byte_class_count> lengths_{};
};

template <std::size_t N>
bool is_one_of(const Word& word, const WordList<N>& list) {
    return list.contains(word.lower());
}

bool is(const Word& word, std::string_view lower) { return word.lower() == lower; }

std::size_t end_of(const PartlyFolded& text, const Word& word) {
    return static_cast<std::size_t>(word.written().data() + word.written().size() - text.written.data());
}
std::size_t start_of(const PartlyFolded& text, const Word& word) {
    return static_cast<std::size_t>(word.written().data() - text.written.data());
}

// The first character of the gap that is not a blank, or 0.
char first_mark(std::string_view gap) {
    for (const char c : gap)
        if (c != ' ' && c != '\t') return c;
    return 0;
}

bool begins_with_digit(const Word& word) {
    const std::string_view w = word.written();
    return !w.empty() && w[0] >= '0' && w[0] <= '9';
}
bool is_a_number(const Word& word) {
    const std::string_view w = word.written();
    return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether a word ends in one of `endings` after a stem of at least `stem`
// bytes: how the rules tell a verb's form by its ending.
bool ends_in(const Word& word, std::initializer_list<std::string_view> endings, std::size_t stem) {
    const std::string_view w = word.lower();
    for (const std::string_view end : endings)
        if (w.size() >= end.size() + stem && w.ends_with(end)) return true;
    return false;
}

// Whether the word after `pos`, with blanks alone between them, is one of
// `list`: what word_after, is_blank_gap and is_one_of answer together,
// without walking past the list's longest word, nor over a word whose first
// byte no item has.
template <std::size_t N>
bool word_after_is_one_of(const PartlyFolded& text, std::size_t pos, const WordList<N>& list) {
    return list.may_begin_with(words::byte_after_blanks(text.written, pos)) &&
           list.contains(words::short_word_after(text.written, pos, list.longest()).lower());
}

using words::is_blank;

// Whether a phrase has more words than one: the blanks between them.
bool has_blank(std::string_view phrase) {
    for (const char c : phrase)
        if (is_blank(c)) return true;
    return false;
}

// ---- the words ------------------------------------------------------------

// Every spelling of a weekday as the lists of a schedule write them.
constexpr WordList weekday_words{{
    "segunda", "terça", "terca", "quarta", "quinta", "sexta", "sábado", "sabado",
    "domingo", "seg", "ter", "qua", "qui", "sex", "sáb", "sab",
    "dom", "segunda-feira", "terça-feira", "terca-feira", "quarta-feira", "quinta-feira", "sexta-feira", "feira",
}};

// Abbreviations that are also other words: "ter" the verb, "sex", "dom"
// ("gift", a title), "seg" (seconds), "qui" (the Greek letter, as in
// "qui-quadrado"). "qua" is no Portuguese word: only Latin, below.
constexpr WordList ambiguous_abbreviations{{"ter", "seg", "qui", "sex", "dom"}};

// "sab" after its subject is chat's "sabe": "vc sab q eu te amo", "ele sab
// fazer". A day after a pronoun takes a preposition ("vc vem no sab?").
bool means_knows(const Word& weekday, const Neighbour& before) {
    static constexpr WordList subjects{{"vc", "vcs", "você", "voce", "vocês", "voces", "cê", "ce", "tu", "ele", "ela"}};
    return is(weekday, "sab") && before.blank_gap && is_one_of(before.word, subjects);
}

// "sine qua non".
bool in_latin(const Word& weekday, const Neighbour& before, const Neighbour& after) {
    return is(weekday, "qua") && ((before.blank_gap && is(before.word, "sine")) ||
                                  (after.blank_gap && is(after.word, "non")));
}

// "dom" after a masculine article, possessive or demonstrative is a gift, a
// talent: "é um dom.", "esse é meu dom: dormir". A day takes a preposition
// there ("no dom.", "ao dom.").
constexpr WordList masculine_determiners{{
    "o", "um", "meu", "seu", "teu", "nosso", "vosso", "esse", "este", "aquele", "num", "dum", "pelo",
    "próprio", "proprio", "grande", "belo", "verdadeiro",
}};
bool names_a_gift(const Word& weekday, const Neighbour& before) {
    return (is(weekday, "dom") || is(weekday, "dom.")) && before.blank_gap &&
           is_one_of(before.word, masculine_determiners);
}

// A weekday with "-feira", written with capitals, that is a name: after a
// masculine article, which no such day takes ("O Sexta-Feira, aquele
// personagem do Robinson Crusoé"), or in the film's title, each part
// capitalised and the 13 after it with no month ("O filme Sexta-Feira 13
// estreou em 1980"; "Sexta-Feira 13 de setembro" is a date, and so is "na
// sexta-feira 13").
bool names_a_character_or_a_film(const Word& weekday, const Neighbour& before, const Neighbour& after) {
    if (!weekday.lower().ends_with("-feira")) return false;
    if (before.blank_gap && is_one_of(before.word, masculine_determiners)) return true;
    return weekday.written().ends_with("-Feira") && after.blank_gap && after.word.written() == "13";
}

// Weekday names that are also the feminine ordinals.
constexpr WordList ordinal_weekdays{{"segunda", "terça", "terca", "quarta", "quinta", "sexta"}};

// Words before a day that make it a day: prepositions of time and "toda".
constexpr WordList time_prepositions{{
    "na", "no", "nas", "nos", "até", "ate", "desde", "toda", "todo", "às", "em", "dia", "próxima",
}};

// Words that join the weekdays of a list: "seg a sex", "ter e qui", "ter ou qua".
constexpr WordList list_words{{"a", "à", "e", "ou", "até"}};

// Words that join the ordinals of a list: "segunda e terceira", "quarta ou décima".
constexpr WordList list_joiners{{"e", "ou"}};

// The feminine articles alone, without "na" (which takes a day as often as an
// ordinal) or a possessive: after them an ordinal may stand for its noun ("a
// segunda").
constexpr WordList plain_articles{{"a", "à", "da", "pela"}};

// Words after a day that tell the time of it.
constexpr WordList times_of_day{{
    "manhã", "manha", "tarde", "noite", "cedo", "cedinho", "madrugada", "almoço", "meio-dia",
}};

// Nouns that an ordinal counts: "segunda vez", "quinta série".
constexpr WordList counted_nouns{{
    "vez",       "vezes",     "via",      "vias",      "fase",      "série",     "serie",     "parte",
    "partes",    "chamada",   "opção",    "opcao",     "tentativa", "convocação", "convocacao", "geração",
    "geracao",   "etapa",     "avaliação", "avaliacao", "temporada", "dose",      "parcela",   "compra",
    "edição",    "edicao",    "versão",   "versao",    "ordem",     "mão",       "mao",       "classe",
    "colocação", "posição",   "posicao",  "pessoa",    "lugar",     "turma",     "semana",    "página",
    "pagina",    "linha",     "coluna",   "rodada",    "instância", "divisão",   "categoria", "prova",
    "questão",   "questao",   "aula",     "seção",     "secao",     "reunião",   "reuniao",   "sessão",
    "sessao",    "guerra",    "unidade",  "capa",      "magnitude", "grandeza",  "intenção",
    "intencao",  "dona",      "marcha",    "época",     "epoca",     "safra",     "safras",    "partida",
    "partidas",  "onda",      "ondas",
    // and the words of a ranking: "segunda maior cidade", "sexta colocada"
    "maior",     "menor",     "maiores",  "menores",   "colocada",  "colocado",
    // and what a question or a screen counts: "Segunda dúvida:", "segunda tela"
    "dúvida",    "duvida",    "pergunta", "tela",      "telas",
}};

// Words before an ordinal that it numbers: "cláusula quinta".
constexpr WordList numbered_nouns{{
    "cláusula", "clausula", "capítulo", "capitulo", "artigo", "inciso", "parágrafo", "paragrafo",
}};

// Feminine articles, the prepositions joined to them and possessives: before
// an ordinal ("a quinta vez", "na segunda fase", "sua segunda mulher") as
// often as before a day ("na quarta").
constexpr WordList feminine_determiners{{
    "a", "na", "da", "à", "pela", "numa", "uma", "duma", "sua", "minha", "tua", "nossa", "dessa", "desta",
}};

// Ordinals that are no weekday, which end a range of ordinals: "da quinta a
// sétima letra".
constexpr WordList other_ordinals{{
    "primeira", "terceira", "sétima", "setima", "oitava", "nona", "décima", "decima", "última", "ultima",
    "penúltima", "penultima",
}};

// The tens of the feminine ordinals, which a unit follows in one ordinal:
// "décima-sexta", "vigésima segunda".
constexpr WordList tens_ordinals{{
    "décima", "decima", "vigésima", "vigesima", "trigésima", "trigesima", "quadragésima", "quadragesima",
    "quinquagésima", "quinquagesima", "sexagésima", "sexagesima", "septuagésima", "septuagesima",
    "octogésima", "octogesima", "nonagésima", "nonagesima",
}};

// Words that follow a day but not an ordinal, which a noun follows.
constexpr WordList day_followers{{
    "e", "ou", "a", "à", "às", "as", "até", "de", "no", "na", "cedo", "cedinho", "passada", "passado",
    "que", "pela", "pelo", "para", "pra", "depois", "antes", "após", "apos", "agora", "sem", "se", "das",
    "retrasada", "retrasado",
}};

// Verbs that take an infinitive after them: "pode ter", "vai ter", "deve ter".
constexpr WordList auxiliary_verbs{{
    "deve",     "devem",    "deveria",  "deveriam", "deverá",   "deverão",  "devemos",  "devo",     "devia",
    "pode",     "podem",    "poderia",  "poderiam", "poderá",   "poderão",  "podemos",  "posso",    "podia",
    "possa",    "possam",   "vai",      "vão",      "vou",      "vamos",    "irá",      "irão",     "iria",
    "iriam",    "precisa",  "precisam", "preciso",  "precisará", "quer",    "querem",   "queria",   "quero",
    "costuma",  "costumam", "consegue", "conseguem", "parece",  "parecem",
}};

// Words that follow a day as the verb, a pronoun or an adverb of the
// sentence it opens ("essa sexta vou pro interior", "esta quinta não tem
// aula"): no noun an ordinal counts.
constexpr WordList sentence_words_after_a_day{{
    "vou", "vai", "vamos", "vão", "vao", "tem", "tenho", "temos", "têm", "teremos", "terá", "tera",
    "haverá", "havera", "há", "ha", "é", "foi", "fui", "será", "sera", "era", "estou", "está", "esta",
    "estamos", "estarei", "estará", "estaremos", "não", "nao", "eu", "ele", "ela", "nós", "você", "voce",
    "vc", "gente", "já", "ja", "ainda", "também", "tambem", "só", "so", "lá", "então", "entao", "me",
    "te", "começa", "termina", "acaba", "abre", "fecha", "volta", "chega", "sai", "fica", "tô", "to",
    "eles", "elas", "vocês", "voces", "vcs", "nos", "lhe", "o", "os", "com", "pro", "mas", "porque", "pois",
    "quando", "mesmo", "inteira", "dia", "próxima", "proxima", "seguinte", "tudo", "esse", "essa", "este",
    "isso", "isto", "tá", "ta",
}};

// ---- the rules --------------------------------------------------------------

bool is_weekday_word(const Word& word) { return is_one_of(word, weekday_words); }

// "às 9", "14h", "10h30", "de manhã", "à noite", "cedo".
// A number right after a day that is a time of it: written as one ("14h",
// "10h30", "9:30"), or followed by a word or mark of time ("9 às 12",
// "10 horas", "8-12") or by no more words ("seg 9", "ter 9."). A number
// before a noun is a count, and the day's word the verb: "ter 7 caracteres";
// so is one with a thousands or decimal mark ("ter 20.000 unidades").
bool is_a_time(const PartlyFolded& text, const Neighbour& number) {
    static constexpr WordList time_words{{"h", "hs", "hr", "hrs", "hora", "horas", "às", "as", "a", "até", "ate"}};
    if (number.word.lower().find('h') != std::string_view::npos) return true;
    const Neighbour next = word_after(text, end_of(text, number.word));
    if (next.word.empty()) return true;
    if (next.space_gap) return is_one_of(next.word, time_words);
    return !((next.gap == "." || next.gap == ",") && begins_with_digit(next.word));
}

// A number after an equals sign is a value given to a name in code, not a
// time: "ticscolor=7,seg=0", "dom = 1/1000;".
bool tells_a_time(const PartlyFolded& text, const Neighbour& after) {
    if (after.word.empty()) return false;
    if (begins_with_digit(after.word)) return after.gap.find('=') == std::string_view::npos && is_a_time(text, after);
    if (is_one_of(after.word, times_of_day)) return true;
    static constexpr WordList before_a_time{{"às", "as", "das", "de", "à", "pela", "a", "até", "ate"}};
    if (is_one_of(after.word, before_a_time)) {
        const Neighbour next = word_after(text, end_of(text, after.word));
        return !next.word.empty() && (begins_with_digit(next.word) || is_one_of(next.word, times_of_day));
    }
    return false;
}

// Whether a gap is a dash alone, a hyphen or an en dash, with or without
// blanks around it: the dash of a range, "seg-sex", "ter – qui".
bool is_a_dash(std::string_view gap) {
    const std::size_t from = gap.find_first_not_of(" \t");
    const std::size_t to = gap.find_last_not_of(" \t");
    if (from == std::string_view::npos) return false;
    const std::string_view dash = gap.substr(from, to + 1 - from);
    return dash == "-" || dash == "\xE2\x80\x93";
}

// Whether `next`, a neighbour on one side, joins a weekday to this one as in
// a list: a weekday itself after "/" or ",", or after the dash of a range
// ("seg-sex 8h-18h"; "feira" there is the rest of a name), or a list word
// ("a", "e", "ou") with a weekday past it, which `past` finds.
template <class Past>
bool joins_a_weekday(const Neighbour& next, Past past) {
    if (next.word.empty()) return false;
    const char mark = first_mark(next.gap);
    if (mark == '/' || mark == ',') return is_weekday_word(next.word);
    if ((mark == '-' || mark == '\xE2') && is_a_dash(next.gap))
        return is_weekday_word(next.word) && !is(next.word, "feira");
    // The cells of a table's row: "TURNO\tSEG\tTER\tQUA".
    if (next.blank_gap && next.gap.find('\t') != std::string_view::npos) return is_weekday_word(next.word);
    return next.blank_gap && is_one_of(next.word, list_words) && is_weekday_word(past(next.word));
}

// Another weekday joined to this one as in a list: "ter/qui", "seg a sex",
// "sáb e dom"; "Seg: Ana / Ter: Bruno" lines are the schedule case below.
bool in_a_list(const PartlyFolded& text, const Neighbour& before, const Neighbour& after) {
    return joins_a_weekday(after, [&](const Word& word) { return word_after(text, end_of(text, word)).word; }) ||
           joins_a_weekday(before, [&](const Word& word) { return word_before(text, start_of(text, word)).word; });
}

// A line that ends with a weekday, as the line before it ended with one that
// is no other word: the last lines of a schedule ("Bruno: folga sáb\nCarol:
// folga seg", "Márcio — ter, qui, sáb\nFolguista — dom"). Only a parenthesis
// or a stop may follow either, and the line before is looked for no further
// back than `reach`.
bool ends_a_line_as_the_one_before(const PartlyFolded& text, std::size_t start, const Neighbour& after) {
    static constexpr std::size_t reach = 160;
    const auto ends_a_line = [](std::string_view gap) {
        const std::size_t line_break = gap.find('\n');
        return line_break != std::string_view::npos &&
               gap.substr(0, line_break).find_first_not_of(" \t\r).") == std::string_view::npos;
    };
    if (!after.word.empty() && !ends_a_line(after.gap)) return false;
    const std::string_view written = text.written;
    const std::size_t from = start > reach ? start - reach : 0;
    const std::size_t line_break = written.substr(from, start - from).rfind('\n');
    if (line_break == std::string_view::npos) return false;
    const words::Neighbour last = words::word_before(written, from + line_break + 1);
    if (last.word.empty() || !ends_a_line(last.gap)) return false;
    const Word day(text, last.word);
    return is_weekday_word(day) && !is_one_of(day, ambiguous_abbreviations);
}

// One of a list of names, each with its day in parentheses, the items
// joined by commas: "Recife (qui), Salvador (sex), BH (sáb)". The item next
// to this one, after it or before it, holds a weekday so written.
bool in_a_list_of_parentheses(const PartlyFolded& text, const Neighbour& before, const Neighbour& after) {
    const auto closes_an_item = [](std::string_view gap) {
        return gap.starts_with(')') && first_mark(gap.substr(1)) == ',';
    };
    const auto opens_a_day = [](std::string_view gap) {
        return gap.ends_with('(') && is_blank_gap(gap.substr(0, gap.size() - 1));
    };
    if (!before.gap.ends_with('(') || !after.gap.starts_with(')') || before.word.empty()) return false;
    if (closes_an_item(after.gap) && !after.word.empty()) {
        const Neighbour day = word_after(text, end_of(text, after.word));
        if (opens_a_day(day.gap) && is_weekday_word(day.word)) return true;
    }
    const Neighbour day = word_before(text, start_of(text, before.word));
    return closes_an_item(day.gap) && !day.word.empty() && is_weekday_word(day.word) &&
           word_before(text, start_of(text, day.word)).gap.ends_with('(');
}

// A clause that says of a weekday what the one before it said of another,
// joined to it by "e": "coleta sáb e entrega seg", "Eu uso sábado e vc usa
// dom". No more than two words stand between "e" and this one.
bool follows_a_parallel_clause(const PartlyFolded& text, const Neighbour& before) {
    Neighbour word = before;
    for (int i = 0; i < 3 && !word.word.empty() && word.blank_gap; ++i) {
        if (is(word.word, "e")) {
            const Neighbour day = word_before(text, start_of(text, word.word));
            return i > 0 && day.blank_gap && is_weekday_word(day.word);
        }
        word = word_before(text, start_of(text, word.word));
    }
    return false;
}

// A line of a schedule: "Seg: Ana", "QUA - livre", "qua – livre", the row of
// a table ("Seg | Ana | 14h"); a dash joined to the word is no such thing
// ("ter-lhe"), nor is one joined to the word after it, an option of a
// command or a minus ("ter -Werror"), nor a colon joined to the word after
// it, as in an address or a pattern ("hostname.dom:username").
bool heads_a_schedule_line(const Neighbour& before, const Neighbour& after) {
    const std::string_view gap = after.gap;
    // The first cell of a table's row, a tab after it: "Seg\tR$ 35 farmácia".
    const bool begins_a_line = before.word.empty() || before.gap.find('\n') != std::string_view::npos;
    if (begins_a_line && gap.starts_with('\t') && !after.word.empty()) return true;
    std::size_t blanks = 0;
    while (blanks < gap.size() && (gap[blanks] == ' ' || gap[blanks] == '\t')) ++blanks;
    if (blanks < gap.size() && gap[blanks] == '|') return true;  // a table's cell, blanks or not
    if (!gap.empty() && gap[0] == ':') return gap.size() > 1 || after.word.empty();
    if (blanks == 0 || blanks == gap.size()) return false;
    const std::string_view dash = gap.substr(blanks);
    const std::size_t dash_size = dash[0] == '-' ? 1 : dash.starts_with("\xE2\x80\x93") ? 3 : 0;
    return dash_size > 0 && (after.word.empty() || dash.size() > dash_size);
}

// An abbreviation that is also another word counts only where a date does.
// What follows "ter" the verb rather than the day, after a preposition that
// also takes a verb ("até ter desenhado", "até ter certeza", "em ter um
// backup"; "na", "no" take a noun): a past participle, an article or a
// quantifier, "que", or a noun that makes a phrase with the verb.
bool follows_the_verb_ter(const Neighbour& after) {
    static constexpr WordList objects{{
        "o", "a", "os", "as", "um", "uma", "uns", "umas", "que", "mais", "menos", "muito", "muita",
        "muitos", "muitas", "algum", "alguma", "nenhum", "nenhuma", "certeza", "acesso", "cuidado",
        "tempo", "medo", "razão", "razao", "sorte", "paciência", "paciencia", "feito", "feita", "sido",
        "visto", "vista", "dito", "posto", "escrito", "aberto", "pago", "ganho", "gasto",
    }};
    if (after.word.empty() || !after.blank_gap) return false;
    if (is_one_of(after.word, objects)) return true;
    return ends_in(after.word, {"ado", "ada", "ados", "adas", "ido", "ida", "idos", "idas"}, 2);
}

// "ter" right after a verb that takes an infinitive is the verb itself:
// "o processo pode ter:", "deve sempre ter -Werror", "melhores resultados
// você vai ter.", "pode não ter tanta sorte". An adverb may stand between
// them, and a line break of a text wrapped at a fixed width. No day stands
// there: a day after such a verb takes a preposition ("vai ser na ter"),
// and "vai ter às 19h" is the verb before a time.
bool follows_an_auxiliary(const PartlyFolded& text, const Neighbour& before) {
    static constexpr WordList adverbs{{"não", "nao", "sempre", "também", "tambem", "ainda", "já", "ja", "só", "so",
                                       "nunca", "apenas", "somente"}};
    if (before.word.empty() || !before.space_gap) return false;
    if (is_one_of(before.word, auxiliary_verbs) || is(before.word, "que")) return true;  // "tenho que ter"
    if (!is_one_of(before.word, adverbs)) return false;
    const Neighbour verb = word_before(text, start_of(text, before.word));
    return verb.space_gap && is_one_of(verb.word, auxiliary_verbs);
}

bool abbreviation_reads_as_day(const PartlyFolded& text, const Word& weekday, const Neighbour& before,
                               const Neighbour& after) {
    if (is(weekday, "ter") && follows_an_auxiliary(text, before)) return false;
    if (tells_a_time(text, after) || in_a_list(text, before, after) || heads_a_schedule_line(before, after))
        return true;
    if (!is(weekday, "ter") && follows_a_parallel_clause(text, before)) return true;
    // Not "ter" below: the verb is far the commoner. A question that ends
    // with it, in chat: "pode ser sex?", "Alguém cobre o plantão de dom?",
    // "Bora almoçar qui?".
    if (!is(weekday, "ter") && after.gap.starts_with('?')) return true;
    if (in_a_list_of_parentheses(text, before, after)) return true;
    if (!is(weekday, "ter") && ends_a_line_as_the_one_before(text, start_of(text, weekday), after)) return true;
    // Opening hours: "Dom fechado", "SÁB ABERTO". ("ter aberto" is the verb
    // and a participle.)
    static constexpr WordList open_or_closed{{"fechado", "fechada", "aberto", "aberta"}};
    if (!is(weekday, "ter") && after.blank_gap && is_one_of(after.word, open_or_closed)) return true;
    // And with the holidays: "Dom e feriados fechado", "sáb., dom. e feriados".
    if (!is(weekday, "ter") && after.blank_gap && is(after.word, "e")) {
        static constexpr WordList holidays{{"feriado", "feriados"}};
        const Neighbour next = word_after(text, end_of(text, after.word));
        if (next.blank_gap && is_one_of(next.word, holidays)) return true;
    }
    static constexpr WordList before_a_verb{{"até", "ate", "desde", "em"}};
    if (!before.word.empty() && before.blank_gap && is_one_of(before.word, time_prepositions))
        return !is(weekday, "ter") || !is_one_of(before.word, before_a_verb) || !follows_the_verb_ter(after);
    // After a time, as in "SÁB 9H ÀS 13H | DOM FECHADO".
    return !before.word.empty() && begins_with_digit(before.word) && first_mark(before.gap) == '|';
}

// Whether a word after a weekday's name may be a noun that the name counts
// as an ordinal: no number, no word that follows a day, no weekday or time
// of day, and not the verb, pronoun or adverb that a sentence goes on with
// after a day, known as one or by a verb's or an adverb's ending ("na sexta
// eu te devolvo", "essa sexta vou", "esta quinta não tem", "esta segunda
// chegou", "na sexta normalmente").
// Nor is the laughter or the tag that chat puts after a day ("na sexta kkk",
// "é na quarta né?"), nor the wish of a greeting ("tenha uma quinta
// abençoada").
bool may_be_a_noun(const Word& word) {
    static constexpr WordList chat_tags{{
        "né", "ne", "hein", "tb", "tbm", "blz", "rs", "rsrs", "haha", "hahaha", "kkk", "kk", "abençoada",
        "abencoada", "produtiva", "maravilhosa", "iluminada", "ótima", "otima", "feliz", "tranquila",
        "seja",
    }};
    if (begins_with_digit(word) || is_one_of(word, day_followers) || is_weekday_word(word) ||
        is_one_of(word, times_of_day) || is_one_of(word, sentence_words_after_a_day) || is_one_of(word, chat_tags))
        return false;
    const std::string_view w = word.lower();
    if (w.find_first_not_of('k') == std::string_view::npos) return false;  // "kkkk", any number of them
    return !ends_in(word, {"ou", "eu", "iu", "ei", "amos", "emos", "imos", "ará", "erá", "irá", "arei", "erei",
                           "irei", "aremos", "eremos", "iremos", "mente"},
                    2);
}

// The ordinals among the names are feminine, and so is a noun they count:
// after "na", which takes a day as often as an ordinal, a word in "-o" or
// "-os" is none ("na sexta pego o carro", "na quinta perto da padaria") but
// for the few feminine nouns so written ("na segunda foto"). After an
// article alone the ordinal may stand for a noun said before it ("se a
// primeira for verdadeira e a segunda como falsa"), and is left so.
bool is_masculine(const Word& word) {
    static constexpr WordList feminine_in_o{{"foto", "moto", "tribo", "libido", "fotos", "motos", "tribos"}};
    const std::string_view w = word.lower();
    return ((w.ends_with('o') && !w.ends_with("ão")) || w.ends_with("os")) && !is_one_of(word, feminine_in_o);
}

// Whether a word after "na" and an ordinal weekday is no noun the ordinal
// counts, so that the weekday is a day: a masculine word (above), or a verb
// that takes an infinitive, the sentence's own ("quem teve arquivos
// corrompidos na quarta deve abrir um chamado", "na terça precisa"), or
// "em" ("o pagamento cai na sexta em conta corrente"). After an article
// alone the ordinal may be the subject or the object ("a segunda pode ser
// usada", "transforme a quarta em uma partição estendida"), and is left so.
bool no_noun_after_na(const Word& word) {
    static constexpr WordList prepositions{{"em", "num", "numa"}};
    return is_masculine(word) || is_one_of(word, auxiliary_verbs) || is_one_of(word, prepositions);
}

// Whether a word stands alone in parentheses, between the words before and
// after it: "a (quarta) tabela".
bool in_parentheses(const Neighbour& before, const Neighbour& after) {
    const std::string_view open = before.gap;
    const std::string_view close = after.gap;
    if (open.empty() || open.back() != '(' || close.empty() || close.front() != ')') return false;
    return (open.size() == 1 || is_space_gap(open.substr(0, open.size() - 1))) &&
           (close.size() == 1 || is_space_gap(close.substr(1)));
}

// "segunda" and its like are ordinals before a counted noun, after a noun
// they number, and after an article when a noun follows; put in
// parentheses between them they still are ("carrega a (quarta) tabela").
bool is_ordinal(const Neighbour& before, const Neighbour& after) {
    const bool parenthesised = in_parentheses(before, after);
    const bool noun_follows = !after.word.empty() && (parenthesised || after.space_gap);
    if (noun_follows && is_one_of(after.word, counted_nouns)) return true;
    const bool word_precedes = !before.word.empty() && (parenthesised || before.space_gap);
    if (word_precedes && is_one_of(before.word, numbered_nouns)) return true;
    return word_precedes && is_one_of(before.word, feminine_determiners) && noun_follows &&
           may_be_a_noun(after.word) &&
           !((is(before.word, "na") || is(before.word, "numa")) && no_noun_after_na(after.word));
}

// An ordinal before a weekday after an article counts that weekday in the
// month: "a segunda terça-feira", "na primeira segunda" (with "de" and a
// month, the language holds the whole as one phrase).
bool counts_the_weekday_after(const Neighbour& before, const Neighbour& after) {
    return !before.word.empty() && before.space_gap && is_one_of(before.word, feminine_determiners) &&
           !after.word.empty() && after.space_gap && is_weekday_word(after.word) && !is(after.word, "feira");
}

bool is_ordinal_word(const Word& word) {
    return is_one_of(word, ordinal_weekdays) || is_one_of(word, other_ordinals);
}

// Whether the word after an ordinal weekday is a noun that it counts: a word
// after blanks (or one line break of wrapped text) that may be a noun.
bool counts_a_noun_after(const Neighbour& after) {
    return !after.word.empty() && after.space_gap && may_be_a_noun(after.word);
}

// Where an ordinal ends that is written in figures at `word`: "6ª", "3º"
// (the signs are no word characters), "2a"; npos when it is none.
std::size_t end_of_ordinal_numeral(const PartlyFolded& text, const Word& word) {
    if (!begins_with_digit(word)) return std::string_view::npos;
    const std::size_t end = end_of(text, word);
    const std::string_view rest = text.written.substr(end);
    if (rest.starts_with("\xC2\xAA") || rest.starts_with("\xC2\xBA")) return end + 2;
    return word.lower().ends_with('a') || word.lower().ends_with('o') ? end : std::string_view::npos;
}

// Two ordinals joined by "e" or "ou" after an article (which may stand
// before the second too) count the plural noun after the last: "a quarta e
// quinta linhas", "a segunda e a 6ª linhas"; the first of them also counts
// a singular noun that ordinals count ("da quinta e sexta série"). Two days
// are followed by what happens on them ("na quarta e quinta vou"), or stand
// after "na" or alone ("na quarta e quinta provas", "terça e quinta aulas de
// inglês").
bool numbers_a_plural_with(const PartlyFolded& text, const Neighbour& before, const Neighbour& after) {
    static constexpr WordList articles{{"a", "as", "à", "da", "das", "pela", "pelas"}};
    const auto ordinal_ends = [&](const Neighbour& n) {
        if (n.word.empty() || !n.blank_gap) return std::string_view::npos;
        return is_ordinal_word(n.word) ? end_of(text, n.word) : end_of_ordinal_numeral(text, n.word);
    };
    const auto counts_a_plural = [&](const Neighbour& noun) {
        return counts_a_noun_after(noun) && noun.word.lower().ends_with('s') && !is_masculine(noun.word);
    };
    // The first of the two counts a singular noun too, where ordinals count it.
    const auto counts_the_noun = [&](const Neighbour& noun) {
        return counts_a_plural(noun) || (noun.blank_gap && is_one_of(noun.word, counted_nouns));
    };
    const auto after_an_article = [&](const Neighbour& n) {
        const Neighbour article = word_before(text, start_of(text, n.word));
        return article.blank_gap && is_one_of(article.word, articles);
    };
    // This one comes first: article, this, "e", [article], ordinal, noun.
    if (!before.word.empty() && before.blank_gap && is_one_of(before.word, articles) && !after.word.empty() &&
        after.blank_gap && is_one_of(after.word, list_joiners)) {
        Neighbour other = word_after(text, end_of(text, after.word));
        if (other.blank_gap && is_one_of(other.word, articles)) other = word_after(text, end_of(text, other.word));
        const std::size_t end = ordinal_ends(other);
        if (end != std::string_view::npos && counts_the_noun(word_after(text, end))) return true;
    }
    // This one comes last: article, ordinal, "e", [article], this, noun.
    if (!before.word.empty() && before.blank_gap &&
        (is_one_of(before.word, list_joiners) || is_one_of(before.word, articles)) && counts_a_plural(after)) {
        Neighbour joiner = before;
        if (is_one_of(joiner.word, articles)) joiner = word_before(text, start_of(text, joiner.word));
        if (joiner.blank_gap && is_one_of(joiner.word, list_joiners)) {
            const Neighbour other = word_before(text, start_of(text, joiner.word));
            if (other.blank_gap && !other.word.empty() && is_ordinal_word(other.word) && after_an_article(other))
                return true;
        }
    }
    return false;
}

// A range of ordinals: "da segunda a quarta letra", "da quinta a sétima",
// "(da segunda a quarta)", "a segunda até a quarta palavra". Either end is an
// ordinal when the range begins after a determiner and its other end is an
// ordinal that is no weekday or is followed by a noun.
bool in_a_range_of_ordinals(const PartlyFolded& text, const Neighbour& before, const Neighbour& after) {
    static constexpr WordList range_words{{"a", "à", "até"}};
    // This word opens the range: determiner, this, "a"/"até" [a], ordinal.
    if (!before.word.empty() && before.space_gap && is_one_of(before.word, feminine_determiners) &&
        !after.word.empty() && after.space_gap &&
        is_one_of(after.word, range_words)) {
        Neighbour end = word_after(text, end_of(text, after.word));
        if (is(end.word, "a")) end = word_after(text, end_of(text, end.word));
        if (!end.word.empty() && is_ordinal_word(end.word)) return true;
    }
    // This word closes it: ordinal, "a"/"até" [a], this, after a determiner.
    if (!before.word.empty() && before.space_gap &&
        is_one_of(before.word, range_words)) {
        Neighbour start = word_before(text, start_of(text, before.word));
        if (is(start.word, "até")) start = word_before(text, start_of(text, start.word));
        if (!start.word.empty() && is_ordinal_word(start.word)) {
            const Neighbour opener = word_before(text, start_of(text, start.word));
            return is_one_of(opener.word, feminine_determiners);
        }
    }
    // Or a list of ordinals with one that is no weekday: "das primeira e
    // segunda camadas", "terceira ou quarta", "segunda e terceira linhas";
    // with an article between, one that counts no noun: "seja ela a quarta
    // ou a décima." ("na quarta e a primeira sessão" may be a day).
    if (!before.word.empty() && before.blank_gap && is_one_of(before.word, list_joiners)) {
        const Neighbour other = word_before(text, start_of(text, before.word));
        if (other.blank_gap && is_one_of(other.word, other_ordinals)) return true;
    }
    if (!after.word.empty() && after.blank_gap && is_one_of(after.word, list_joiners)) {
        Neighbour other = word_after(text, end_of(text, after.word));
        if (other.blank_gap && is_one_of(other.word, other_ordinals)) return true;
        if (other.blank_gap && (is(other.word, "a") || is(other.word, "à"))) {
            other = word_after(text, end_of(text, other.word));
            if (other.blank_gap && is_one_of(other.word, other_ordinals) &&
                !counts_a_noun_after(word_after(text, end_of(text, other.word))))
                return true;
        }
    }
    return numbers_a_plural_with(text, before, after);
}

// Whether a word ends as the first or third person of a verb's past tense
// does, after a stem of two letters or more ("chegou", "terminei",
// "escreveu", "partiu"), or in "i" after one of four ("consegui"), or as
// the third person plural of the first two conjugations does after a stem
// of three ("chegaram", "devolveram"; "param" and "eram" are no past). In
// "-iram" the present of a verb in "-irar" is as common as the past
// ("expiram em 4 dias"), and is left. "daqui" ends so and is no verb; it is
// the word that stands most often just before a count of days ahead ("saio
// daqui em dois dias").
bool ends_as_a_past_verb(const Word& word) {
    const std::string_view w = word.lower();
    const std::size_t n = w.size();
    if (n < 4 || w == "daqui") return false;
    if (w[n - 1] == 'u') return w[n - 2] == 'o' || w[n - 2] == 'e' || w[n - 2] == 'i';
    if (w[n - 1] == 'm') return n >= 7 && (w.ends_with("aram") || w.ends_with("eram"));
    return w[n - 1] == 'i' && (w[n - 2] == 'e' || n >= 5);
}

// Where the clause of a count of days begins, walking back from it: a word
// that opens a clause, a conjunction, or a verb that is no past ("comprei
// ontem e chega em 3 dias", "o carro fica pronto em três dias", "o pneu
// chega em 2 dias"). A past verb further back is in another clause.
constexpr WordList clause_ends{{
    "que", "q", "quem", "se", "e", "ou", "mas", "vai", "vão", "vem", "vêm", "chega", "chegam", "fica", "ficam",
    "sai", "saem", "é", "são", "será", "serão", "está", "estará", "estarão", "termina", "começa",
}};

// The past forms that ends_as_a_past_verb does not know, finite and not.
// "foi" and "foram" tell of a time gone by before a participle too: "a
// obra foi concluída em 20 dias".
constexpr WordList finite_forms{{
    "li", "fiz", "fez", "fizemos", "fizeram", "tivemos", "tiveram", "fui", "foi", "fomos", "foram", "vi",
    "vimos", "viram",
}};

// A promise or an announcement, in the past, of what comes in so many
// days: "O governo prometeu uma resposta em dez dias", "a loja garantiu
// a troca em 7 dias". The count is a time ahead of it.
constexpr WordList promises{{
    "prometeu", "prometi", "prometeram", "garantiu", "garanti", "anunciou", "informou", "avisou",
    "disse", "falou", "afirmou", "confirmou", "pediu", "pedi", "pediram",
}};

// Whether a word written so may end as a past verb does (ends_as_a_past_verb),
// by its length and its last byte: "u" or "i" in either case, or "m" after
// seven bytes or more.
bool may_end_as_a_past_verb(std::string_view written) {
    const char last = static_cast<char>(written.back() | 0x20);  // an ASCII letter in lower case
    return last == 'u' || last == 'i' ? written.size() >= 4 : last == 'm' && written.size() >= 7;
}
// The same, for a WordFilter.
constexpr std::initializer_list<WordFilter::Ending> past_endings = {{'u', 4}, {'i', 4}, {'m', 7}};

// What a word of a count's clause tells of the count: that the clause ends
// there (clause_ends, promises), that a finite past form stands there
// (ends_as_a_past_verb, finite_forms), or nothing. `may_tell` answers from
// the word as written, by its length and its first and last bytes
// (WordList::may_be), so that most words of a walk are passed over without
// folding them.
enum class ClauseWord { Nothing, Ends, Past };
bool may_tell(std::string_view written) {
    return clause_ends.may_be(written) || promises.may_be(written) || may_end_as_a_past_verb(written) ||
           finite_forms.may_be(written);
}
ClauseWord clause_word(const Word& folded) {
    if (is_one_of(folded, clause_ends) || is_one_of(folded, promises)) return ClauseWord::Ends;
    if (ends_as_a_past_verb(folded) || is_one_of(folded, finite_forms)) return ClauseWord::Past;
    return ClauseWord::Nothing;
}

// A verb in a past tense before a count of days, in its clause, that tells
// how long something took: just before it, within three words ("chegou em
// dois dias", "terminei em 5 dias", "fez o mundo em sete dias", "Roma não
// foi feita em um dia"), or further back, before an infinitive and its
// object ("Aprendi a fazer crochê em três dias", "consegui montar o
// guarda-roupa sozinha em dois dias", "Li o livro inteiro em dois dias").
// Further back, or past a hyphen, only a finite form counts, not a
// participle ("Pedidos feitos hoje serão entregues em dois dias" is a day
// ahead). The clause ends at a mark, at one of clause_ends or at a promise
// (see promises); a hyphen inside a compound word does not end it, and the
// word before it is not looked at. A participle made future is ahead ("será
// feito em cinco dias").
// A negation in the clause before the count makes it a limit, not a day:
// what does not happen within so many days happens on none ("se não houver
// resposta em 7 dias", "Se a restauração não terminar em dois dias", "as
// mensagens que não puderem ser entregues em 5 dias"); and a habit makes it
// how long a thing takes each time ("normalmente resolvem em 2 dias", "costuma
// chegar em três dias").
// `word` is the word just before the count. The walk sees the words as
// written, and folds one only where its length and its first and last bytes
// let it be a word it looks for: most words are none, and a walk goes over
// seven.
bool took_that_long(const PartlyFolded& text, words::Neighbour word) {
    static constexpr WordList participles{{"feita", "feito", "feitas", "feitos"}};
    static constexpr WordList negations_and_habits{{
        "não", "nao", "nunca", "jamais", "normalmente", "geralmente", "usualmente", "costuma", "costumam",
    }};
    static constexpr WordFilter may_matter{past_endings, clause_ends, promises, finite_forms, participles,
                                           negations_and_habits};
    static constexpr std::size_t near = 3, reach = 7;
    bool past_a_hyphen = false;
    for (std::size_t i = 0; i < reach; ++i) {
        if (i > 0) {
            const auto from = static_cast<std::size_t>(word.word.data() - text.written.data());
            word = words::word_before(text.written, from);
        }
        if (word.word.empty()) return false;
        if (word.gap == "-") {  // the rest of a compound: "guarda-roupa"
            past_a_hyphen = true;
            continue;
        }
        // A percent sign is part of its number, not a mark that ends the
        // clause: "O índice subiu 9% em 30 dias".
        const bool a_percentage = word.gap.starts_with('%') && word.word.back() >= '0' && word.word.back() <= '9' &&
                                  is_blank_gap(word.gap.substr(1));
        if (!a_percentage && !is_blank_gap(word.gap)) return false;
        if (!may_matter.may_be(word.word)) continue;
        const bool may_be_a_participle = i < near && !past_a_hyphen && participles.may_be(word.word);
        const bool may_be_a_negation_or_habit = negations_and_habits.may_be(word.word);
        if (!may_be_a_participle && !may_be_a_negation_or_habit && !may_tell(word.word)) continue;
        const Word folded(text, word.word);
        switch (clause_word(folded)) {
            case ClauseWord::Ends: return false;
            case ClauseWord::Past: return true;
            case ClauseWord::Nothing: break;
        }
        if (may_be_a_negation_or_habit && is_one_of(folded, negations_and_habits)) return true;
        if (may_be_a_participle && is_one_of(folded, participles)) {
            // "será feito em cinco dias", "vai ser feita em 5 dias": done then, ahead.
            static constexpr WordList future{{"será", "sera", "serão", "serao", "ser"}};
            const words::Neighbour verb = words::word_before(text.written, start_of(text, folded));
            return !(is_blank_gap(verb.gap) && is_one_of(Word(text, verb.word), future));
        }
    }
    return false;
}

// Whether a word, or whatever begins at `pos`, stands where a clause
// begins: nothing before it near enough, a mark before it (a full stop, a
// comma, a list's bullet, a line break), or a conjunction: "e", "ou", "mas".
bool opens_a_clause_at(const PartlyFolded& text, std::size_t pos) {
    static constexpr WordList conjunctions{{"e", "ou", "mas", "porém", "porem", "enquanto"}};
    const Neighbour before = word_before(text, pos);
    return before.word.empty() || !before.blank_gap || is_one_of(before.word, conjunctions);
}
bool opens_a_clause(const PartlyFolded& text, const Word& word) {
    return opens_a_clause_at(text, start_of(text, word));
}

// A time gone by after the count, in the same clause: "conseguimos entregar
// em três dias da última vez", "entreguei em 2 dias na semana passada"; the
// count is how long it took then, whatever the verb's form ("conseguimos" is
// a present as well as a past). So it is before a past verb of its clause:
// "Em 2 dias a gente fez tudo", "Em dez dias, o vírus se espalhou" (a comma
// after a count that opens its sentence sets it before its clause); not
// before a promise ("em 3 dias, conforme informou a loja"). As above, a word
// is folded only where its length and its first and last bytes let it be one
// looked for.
bool a_time_gone_by_follows(const PartlyFolded& text, std::size_t start, std::size_t pos) {
    static constexpr WordList gone_by{{"passada", "passado", "passadas", "passados"}};
    static constexpr WordList last{{"última", "ultima"}};
    static constexpr WordFilter may_matter{past_endings, clause_ends, promises, finite_forms, gone_by, last};
    for (int words = 0; words < 4; ++words) {
        const words::Neighbour after = words::word_after(text.written, pos);
        if (after.word.empty()) return false;
        if (!is_blank_gap(after.gap) &&
            !(words == 0 && first_mark(after.gap) == ',' && is_blank_gap(after.gap.substr(1)) &&
              opens_a_clause_at(text, start)))
            return false;
        pos = static_cast<std::size_t>(after.word.data() + after.word.size() - text.written.data());
        if (!may_matter.may_be(after.word)) continue;
        if (gone_by.may_be(after.word) && is_one_of(Word(text, after.word), gone_by)) return true;
        if (last.may_be(after.word) && is_one_of(Word(text, after.word), last)) {
            const words::Neighbour next = words::word_after(text.written, pos);
            return is_blank_gap(next.gap) && is(Word(text, next.word), "vez");
        }
        if (!may_tell(after.word)) continue;
        const Word folded(text, after.word);
        if (is(folded, "se")) continue;  // after the count, most often the verb's own: "se espalhou"
        switch (clause_word(folded)) {
            case ClauseWord::Ends: return false;
            case ClauseWord::Past: return true;
            case ClauseWord::Nothing: break;
        }
    }
    return false;
}

// A count of days per a longer time, "baseado em 365 dias por ano", "em 30
// dias ao mês": a rate, which names no day.
bool is_a_rate(const PartlyFolded& text, std::size_t end) {
    static constexpr WordList per{{"por", "ao", "a", "cada"}};
    static constexpr WordList periods{{"ano", "mês", "mes", "semana", "período", "periodo"}};
    if (!word_after_is_one_of(text, end, per)) return false;
    const Neighbour after = word_after(text, end);
    const Neighbour next = word_after(text, end_of(text, after.word));
    return next.blank_gap && is_one_of(next.word, periods);
}

bool relative_day_reads_as_date(const PartlyFolded& text, RelativeDayKind kind, std::size_t start, std::size_t end) {
    // "o amanhã", "no amanhã", "um amanhã", "o seu amanhã", "o hoje": the
    // future, the present. The word before is found once, also for "nos
    // dias de hoje" below.
    static constexpr WordList determiners_or_de{{
        "o", "no", "do", "pelo", "ao", "um", "de", "seu", "meu", "teu", "nosso",
    }};
    const words::ShortWord before = determiners_or_de.may_end_with(words::byte_before_blanks(text.written, start))
                                        ? words::short_word_before(text.written, start, determiners_or_de.longest())
                                        : words::ShortWord{};
    const bool after_de = before.lower() == "de";
    // "corrija-o hoje", "renove-o amanhã": the pronoun joined to a verb by a
    // hyphen, no article.
    const auto joined_by_a_hyphen = [&] {
        const std::size_t end = words::detail::end_before_blanks(text.written, start);
        return end != std::string_view::npos && end >= 2 && text.written[end - 2] == '-';
    };
    if (!after_de && determiners_or_de.contains(before.lower()) && !(before.lower() == "o" && joined_by_a_hyphen()))
        return false;
    if (kind != RelativeDayKind::Today) return true;
    // "hoje em dia"
    static constexpr WordList em{{"em"}};
    if (word_after_is_one_of(text, end, em)) {
        const Neighbour next = word_after(text, end_of(text, word_after(text, end).word));
        if (next.blank_gap && is(next.word, "dia")) return false;
    }
    // "nos dias de hoje"
    if (after_de) {
        const Neighbour earlier = word_before(text, start_of(text, word_before(text, start).word));
        if (is(earlier.word, "dias")) return false;
    }
    return true;
}

// Whether a part of a phrase, which holds ASCII letters only where `lower`
// does, is `lower` in any case.
bool is_in_any_case(std::string_view part, std::string_view lower) {
    if (part.size() != lower.size()) return false;
    for (std::size_t i = 0; i < part.size(); ++i)
        if ((part[i] >= 'A' && part[i] <= 'Z' ? part[i] + ('a' - 'A') : part[i]) != lower[i]) return false;
    return true;
}

// The count of "daqui 3 dias" or "em dez dias", as written: the phrase's
// middle word, between its two runs of blanks.
std::string_view count_of(std::string_view phrase) {
    std::size_t from = 0;
    while (from < phrase.size() && !is_blank(phrase[from])) ++from;
    while (from < phrase.size() && is_blank(phrase[from])) ++from;
    std::size_t to = from;
    while (to < phrase.size() && !is_blank(phrase[to])) ++to;
    return phrase.substr(from, to - from);
}

bool in_n_days_reads_as_date(const PartlyFolded& text, std::string_view phrase, std::size_t start, std::size_t end) {
    const std::string_view count = count_of(phrase);
    const bool counts_one = is_in_any_case(count, "um");
    // "de um dia pro outro": overnight.
    if (counts_one) {
        static constexpr WordList towards{{"pro", "para"}};
        const Neighbour after = word_after(text, end);
        if (!after.word.empty() && is_one_of(after.word, towards)) {
            const Neighbour next = word_after(text, end_of(text, after.word));
            if (is(next.word, "outro") || is(next.word, "o")) return false;
        }
    }
    // "em 2 dias úteis", "daqui 2 dias úteis" count working days, "em 30
    // dias contados da notificação" from a day, which the phrase does not say;
    // "em 5 dias diferentes", "em 3 dias seguidos" count days, not a day ahead.
    static constexpr WordList day_count_qualifiers{{
        "útil", "úteis", "util", "uteis", "após", "apos", "contados", "corridos", "consecutivos", "seguidos",
        "diferentes", "distintos", "alternados",
    }};
    if (word_after_is_one_of(text, end, day_count_qualifiers)) return false;
    if (is_in_any_case(phrase.substr(0, 1), "d")) return true;  // "daqui", which names a day ahead
    // "de 15 em 15 dias": every fortnight.
    const words::Neighbour before = words::word_before(text.written, start);
    if (before.word.size() == count.size() && !before.word.empty() &&
        Word(text, before.word).lower() == Word(text, count).lower())
        return false;
    // "em um dia" is how long something takes.
    if (counts_one) return false;
    if (is_a_rate(text, end)) return false;
    // The days of something, how long it lasted: "Em cinco dias de festa, a
    // cidade recebeu...", "dessalgado em três dias de molho".
    static constexpr WordList of{{"de"}};
    if (word_after_is_one_of(text, end, of)) {
        const Neighbour what = word_after(text, end_of(text, word_after(text, end).word));
        if (what.blank_gap && !what.word.empty() && !begins_with_digit(what.word)) return false;
    }
    // What happened so often, or so much, within the days, or what is split
    // over them: "a segunda vez em dois dias", "três vezes em 10 dias", "10 kg
    // em 30 dias", "dividido em 2 dias".
    static constexpr WordList counted_within{{
        "vez", "vezes", "kg", "km", "quilos", "dividido", "dividida", "divididos", "divididas", "distribuído",
        "distribuída", "distribuídos", "distribuídas", "distribuido", "distribuida", "distribuidos", "distribuidas",
    }};
    if (!before.word.empty() && counted_within.may_be(before.word) &&
        is_blank_gap(before.gap) && is_one_of(Word(text, before.word), counted_within))
        return false;
    return !took_that_long(text, before) && !a_time_gone_by_follows(text, start, end);
}


// The lower case of the text between `from` and `to`, no more than N bytes:
// most often in the part the scan has folded already, else folded into
// `buffer`.
template <std::size_t N>
std::string_view lower_case_between(const PartlyFolded& text, std::size_t from, std::size_t to,
                                    std::array<char, N>& buffer) {
    const std::string_view window = text.written.substr(from, std::min(to - from, N));
    if (!window.empty() && text.holds(window)) return text.lower_case_of(window);
    scanning::letter_case::fold(window, buffer.data(), from > 0 ? text.written[from - 1] : '\0');
    return {buffer.data(), window.size()};
}

// Whether `test(pos)` holds at some place `pos` where `word`, in lower case,
// stands as a whole reader's word in `folded`, the lower case of the text
// from `from` (lower_case_between): the places before a phrase are tried
// from the last, those after it from the first.
enum class Towards { Start, End };
template <class Test>
bool at_a_whole_word(const PartlyFolded& text, std::string_view folded, std::size_t from, std::string_view word,
                     Towards towards, Test test) {
    const auto next = [&](std::size_t at) {
        if (towards == Towards::End) return folded.find(word, at + 1);
        return at == 0 ? std::string_view::npos : folded.rfind(word, at - 1);
    };
    for (std::size_t at = towards == Towards::End ? folded.find(word) : folded.rfind(word);
         at != std::string_view::npos; at = next(at)) {
        const std::size_t pos = from + at;
        if (words::reader_word_starts_at(text.written, pos) && words::reader_word_ends_at(text.written, pos + word.size()) &&
            test(pos))
            return true;
    }
    return false;
}

// An ordinal that goes on with a series begun just before it, in the lines
// before (as far back as `reach` bytes before the ordinal, plus a few words:
// see Language::context_bytes). The ordinal of the rank below, or this one,
// stands there in the same way as this one stands:
// - each opening a clause after an article: "Na primeira, você muda o
//   diretório ... Na segunda, é digitado o caminho"; "o terceiro seleciona
//   ...; e a quarta para os outros";
// - each after the same two words: "para a primeira tecla, e ... para a
//   segunda";
// - each opening a clause, a comma after it: "Primeira, o GIMP fornece dicas
//   ... Segunda, se em algum momento"; or a colon, after it or after the one
//   word it numbers, as the items of a list do: "primeira solicitação:
//   manter o nome; segunda: alterar o diretório" (a colon after the one and
//   a comma after the other is a day: "Primeira reunião: segunda, às 9h");
// - each before the same noun: "Primeira aplicação do filtro ... Segunda
//   aplicação"; "primeira célula da primeira camada, segunda célula";
// - this one after a plain article ("a", not "na") with no noun, the same
//   ordinal before one: it names that noun again ("se você criar uma
//   segunda seleção, ... quando você valida a segunda").
// A day after an ordinal stays a day where it stands otherwise: "a primeira
// reunião foi na segunda".
bool goes_on_a_series(const PartlyFolded& text, const Word& ordinal, const Neighbour& before,
                      const Neighbour& after) {
    // The ordinals below each rank. Below "quinta" and "sexta" only the
    // masculine ones: "na quarta ..., na quinta ..." are days one after
    // another.
    // Before the same noun the feminine one counts too: "Quarta cor
    // personalizada ... Quinta cor personalizada".
    struct Rank {
        std::string_view name;
        std::array<std::string_view, 2> below;
        std::string_view below_before_a_noun;
    };
    static constexpr Rank ranks[] = {
        {"segunda", {"primeira", "primeiro"}, {}},
        {"quarta", {"terceira", "terceiro"}, {}},
        {"quinta", {"quarto", {}}, "quarta"},
        {"sexta", {"quinto", {}}, "quinta"},
    };
    static constexpr WordList articles{{"a", "o", "na", "no", "da", "do", "à", "ao", "pela", "pelo"}};
    static constexpr std::size_t reach = 480;
    const Rank* rank = nullptr;
    for (const Rank& r : ranks)
        if (is(ordinal, r.name)) rank = &r;
    if (rank == nullptr) return false;

    // How this one stands.
    const bool after_article = !before.word.empty() && before.space_gap &&
                               is_one_of(before.word, feminine_determiners);
    const bool article_opens = after_article && opens_a_clause(text, before.word);
    const Word lead = after_article ? word_before(text, start_of(text, before.word)).word : Word(text, {});
    const char mark_after = first_mark(after.gap);
    const bool opens_an_item =
        !after_article && (mark_after == ',' || mark_after == ':') && opens_a_clause(text, ordinal);
    const bool noun_follows = counts_a_noun_after(after);
    if (!after_article && !opens_an_item && !noun_follows) return false;
    const bool names_it_again = after_article && !noun_follows && is_one_of(before.word, plain_articles);

    const std::size_t start = start_of(text, after_article ? before.word : ordinal);
    const std::size_t from = start > reach ? start - reach : 0;
    std::array<char, reach> lower;
    const std::string_view folded = lower_case_between(text, from, start, lower);
    const std::array<std::string_view, 4> earlier = {rank->below[0], rank->below[1], rank->name,
                                                     rank->below_before_a_noun};
    for (const std::string_view word : earlier) {
        if (word.empty() || (word == rank->below_before_a_noun && !noun_follows)) continue;
        const bool found = at_a_whole_word(text, folded, from, word, Towards::Start, [&](std::size_t pos) {
            const Word other(text, text.written.substr(pos, word.size()));
            const Neighbour other_after = word_after(text, pos + word.size());
            if (noun_follows && other_after.space_gap && other_after.word.lower() == after.word.lower())
                return true;
            if (word == rank->below_before_a_noun) return false;
            // Only the rank below opens a series.
            if (word == rank->name) return names_it_again && counts_a_noun_after(other_after);
            const Neighbour other_before = word_before(text, pos);
            const bool other_after_article = !other_before.word.empty() && other_before.space_gap &&
                                             is_one_of(other_before.word, articles);
            if (article_opens && other_after_article && opens_a_clause(text, other_before.word)) return true;
            if (after_article && other_after_article && !lead.empty() &&
                other_before.word.lower() == before.word.lower() &&
                word_before(text, start_of(text, other_before.word)).word.lower() == lead.lower())
                return true;
            return opens_an_item && !other_after_article && opens_a_clause(text, other) &&
                   (first_mark(other_after.gap) == mark_after ||
                    (mark_after == ':' && !other_after.word.empty() && other_after.space_gap &&
                     first_mark(word_after(text, end_of(text, other_after.word)).gap) == ':'));
        });
        if (found) return true;
    }
    return false;
}

// Ordinals of a series that each stand for a noun said or to come, after an
// article and before no noun: "o valor 0 escolhe a primeira; o valor 1, a
// segunda"; "a segunda é antiga e insegura, a terceira ainda é comum"; "o de
// dados na segunda, o de backup na terceira. A quarta, por enquanto, está
// vazia"; "para a terceira e a quarta, -f3,4". The rank next to this one,
// below it in the lines before or above it in the lines after, says so
// where it is no weekday's name itself ("na segunda e na terça" are days).
// A day stands beside an ordinal before its noun ("A primeira reunião foi
// na segunda", "na Segunda e na Quarta na terceira semana"), or before a
// time.
bool stands_for_a_noun_of_a_series(const PartlyFolded& text, const Word& ordinal, const Neighbour& before,
                                   const Neighbour& after) {
    struct Ranks {
        std::string_view name, below;
        std::array<std::string_view, 2> above;
    };
    static constexpr Ranks ranks[] = {
        {"segunda", "primeira", {"terceira", {}}},
        {"quarta", "terceira", {}},
        {"sexta", {}, {"sétima", "setima"}},
    };
    static constexpr WordList articles{{"a", "à", "na", "da", "pela"}};
    static constexpr std::size_t reach_before = 480, reach_after = 240;
    if (before.word.empty() || !before.space_gap || !is_one_of(before.word, articles)) return false;
    const Ranks* rank = nullptr;
    for (const Ranks& r : ranks)
        if (is(ordinal, r.name)) rank = &r;
    if (rank == nullptr || counts_a_noun_after(after) || tells_a_time(text, after)) return false;
    // The other rank, a whole word at `pos`: after an article, before no noun.
    const auto stands_alike = [&](std::string_view other) {
        return [&text, other](std::size_t pos) {
            const Neighbour other_before = word_before(text, pos);
            return other_before.space_gap && is_one_of(other_before.word, articles) &&
                   !counts_a_noun_after(word_after(text, pos + other.size()));
        };
    };
    if (!rank->below.empty()) {
        const std::size_t start = start_of(text, before.word);
        const std::size_t from = start > reach_before ? start - reach_before : 0;
        std::array<char, reach_before> lower;
        const std::string_view folded = lower_case_between(text, from, start, lower);
        if (at_a_whole_word(text, folded, from, rank->below, Towards::Start, stands_alike(rank->below))) return true;
    }
    const std::size_t end = end_of(text, ordinal);
    std::array<char, reach_after> lower;
    const std::string_view folded =
        lower_case_between(text, end, std::min(text.written.size(), end + reach_after), lower);
    for (const std::string_view above : rank->above)
        if (!above.empty() && at_a_whole_word(text, folded, end, above, Towards::End, stands_alike(above)))
            return true;
    return false;
}

// An ordinal after a plain article before no noun, nor a time, that names
// a noun of the lines before or of its sentence again: one that an ordinal
// counted just before ("a segunda temporada é fraca. A quinta é a melhor"; "foi
// a primeira mulher eleita ...; a segunda foi Dinah"), or one of a number of
// them ("Das três propostas que recebi, prefiro a segunda", "Tenho dois
// filhos, a segunda nasceu em março", "escreveu nove Bachianas Brasileiras; a
// quinta é a mais conhecida", "Nossa gata teve 5 filhotes, a quarta nasceu").
// A number of days or hours is a wait for a day ("Faltam três dias para a
// segunda"), and after "para", "até" or "desde" the article is a day's.
bool names_a_noun_again(const PartlyFolded& text, const Neighbour& before, const Neighbour& after) {
    if (before.word.empty() || !before.blank_gap || !is_one_of(before.word, plain_articles) ||
        counts_a_noun_after(after) || tells_a_time(text, after))
        return false;
    static constexpr WordList prepositions_of_a_day{{"para", "pra", "até", "ate", "desde"}};
    const std::size_t start = start_of(text, before.word);
    const Neighbour lead = word_before(text, start);
    if (lead.blank_gap && is_one_of(lead.word, prepositions_of_a_day)) return false;

    // A number of things in the sentence before: a walk back over its words.
    static constexpr WordList numbers{{"dois", "duas", "três", "tres", "quatro", "cinco", "seis", "sete", "oito", "nove", "dez"}};
    static constexpr WordList times{{"dias", "horas", "semanas", "meses", "anos", "minutos", "segundos"}};
    std::size_t pos = start;
    for (int i = 0; i < 12; ++i) {
        const words::Neighbour w = words::word_before(text.written, pos);
        if (w.word.empty() || w.gap.find_first_of(".!?:\n") != std::string_view::npos) break;
        pos = static_cast<std::size_t>(w.word.data() - text.written.data());
        const Word number(text, w.word);
        const bool in_digits = is_a_number(number);
        if (!in_digits && !is_one_of(number, numbers)) continue;
        const words::Neighbour counted = words::word_after(text.written, pos + w.word.size());
        if (!is_blank_gap(counted.gap) || counted.word.empty()) continue;
        // Digits count anything, a price too: only a noun after them is a
        // number of things ("5 filhotes"; not "R$ 25 de segunda a quarta").
        const Word things(text, counted.word);
        if (!is_one_of(things, times) && (!in_digits || may_be_a_noun(things))) return true;
    }

    // An ordinal before a counted noun in the lines before.
    static constexpr std::string_view ordinals[] = {"primeira", "segunda", "terceira", "quarta", "quinta", "sexta"};
    static constexpr std::size_t reach = 480;
    const std::size_t from = start > reach ? start - reach : 0;
    std::array<char, reach> lower;
    const std::string_view folded = lower_case_between(text, from, start, lower);
    for (const std::string_view ordinal : ordinals) {
        const bool counts_a_noun = at_a_whole_word(text, folded, from, ordinal, Towards::Start, [&](std::size_t pos) {
            const Neighbour noun = word_after(text, pos + ordinal.size());
            if (!noun.blank_gap) return false;
            if (is_one_of(noun.word, counted_nouns)) return true;
            // Any noun, after a plain article as this one: "a primeira mulher".
            const Neighbour article = word_before(text, pos);
            return article.blank_gap && is_one_of(article.word, plain_articles) && may_be_a_noun(noun.word);
        });
        if (counts_a_noun) return true;
    }
    return false;
}

// "e seg." after the number of a page or an article: "and the ones after
// it", as a citation writes it ("(p. 45 e seg.)", "arts. 5º e seg.").
bool cites_the_ones_after(const PartlyFolded& text, const Word& weekday, const Neighbour& before) {
    static constexpr WordList cited{{"p", "pp", "pág", "págs", "pag", "pags", "art", "arts", "fl", "fls"}};
    if (!is(weekday, "seg.") || !before.blank_gap || !is(before.word, "e")) return false;
    const Neighbour number = word_before(text, start_of(text, before.word));
    std::string_view gap = number.gap;
    for (const std::string_view sign : {"\xC2\xBA", "\xC2\xAA"})  // º, ª
        if (gap.starts_with(sign)) gap.remove_prefix(sign.size());
    if (!begins_with_digit(number.word) || !is_blank_gap(gap)) return false;
    const Neighbour page = word_before(text, start_of(text, number.word));
    return page.gap.starts_with('.') && (page.gap.size() == 1 || is_blank_gap(page.gap.substr(1))) &&
           is_one_of(page.word, cited);
}

// "seg" and "seg." for seconds: after a count ("30 seg."; a time of day is
// none: "06h–14h seg a sáb") or in a rate ("bits/seg."), as a unit after
// "em" ("o timeout (em seg)", "o tempo de vida, em seg"; not before a date)
// or in parentheses after the name of what it measures ("Intervalo de
// verificação (seg): 30"). A day in parentheses follows a date ("dia 20
// (seg)"), and a day takes "na", not "em".
bool means_seconds(const Word& weekday, const Neighbour& before, const Neighbour& after) {
    if (!weekday.lower().starts_with("seg") || weekday.lower().size() > 4 || before.word.empty()) return false;
    if (before.blank_gap)
        return is_a_number(before.word) ||
               (is(before.word, "em") && !begins_with_digit(after.word));  // "Em seg., 13 de mai." is a date
    if (before.gap.ends_with('(') && after.gap.starts_with(')'))
        return !begins_with_digit(before.word) && !is_weekday_word(before.word);
    return before.gap == "/" && !is_weekday_word(before.word);
}

// Whether a word is written as a name is: a capital, then lower case.
bool is_capitalised(std::string_view word) {
    const auto* p = reinterpret_cast<const unsigned char*>(word.data());
    const std::size_t first = !word.empty() && p[0] == scanning::letter_case::latin1_lead ? 1 : 0;
    if (first >= word.size() || !scanning::letter_case::is_upper_byte(p, first)) return false;
    for (std::size_t i = first + 1; i < word.size(); ++i)
        if (scanning::letter_case::is_upper_byte(p, i)) return false;
    return true;
}

// Whether a weekday is written as a name may be: capitalised, or with
// "-Feira" as a title writes it ("Sexta-Feira").
bool written_as_a_name(std::string_view weekday) { return is_capitalised(weekday) || weekday.ends_with("-Feira"); }

// "Quinta" with a capital before "da", "das", "do" or "dos" and a capitalised
// word is an estate, a park or a neighbourhood: "Quinta da Boa Vista",
// "Residencial Quinta dos Ipês", "QUINTA DA BOA VISTA - ENTRADA GRATUITA". A
// day written so would be followed by a time ("QUINTA DAS 9H ÀS 18H").
bool names_an_estate(const PartlyFolded& text, const Word& weekday, const Neighbour& after) {
    static constexpr WordList contractions{{"da", "das", "do", "dos"}};
    if (!is(weekday, "quinta") || !begins_with_capital(weekday.written()) || !after.blank_gap ||
        !is_one_of(after.word, contractions))
        return false;
    const Neighbour name = word_after(text, end_of(text, after.word));
    return name.blank_gap && begins_with_capital(name.word.written());
}

// The spellings of a keyword table of the grammar that a reader's word may
// be: all but an abbreviation's with its stop, which ends a word.
template <class T, std::size_t Spellings, std::size_t Rows>
consteval std::size_t count_of_word_spellings(const combinators::KeywordRow<T, Spellings> (&table)[Rows]) {
    std::size_t count = 0;
    for (const auto& row : table)
        for (const std::string_view spelling : row.spellings) count += spelling.ends_with('.') ? 0 : 1;
    return count;
}
template <std::size_t Count, class T, std::size_t Spellings, std::size_t Rows>
consteval std::array<std::string_view, Count> word_spellings(const combinators::KeywordRow<T, Spellings> (&table)[Rows]) {
    std::array<std::string_view, Count> words{};
    std::size_t count = 0;
    for (const auto& row : table)
        for (const std::string_view spelling : row.spellings)
            if (!spelling.ends_with('.')) words[count++] = spelling;
    return words;
}

// The months' names and abbreviations, as the grammar spells them.
constexpr std::size_t month_words = count_of_word_spellings(month_names);
constexpr WordList<month_words> months{WordList<month_words>::Found{}, word_spellings<month_words>(month_names)};

// A month's name or its abbreviation, in any case, and a number after it, or
// a number and a month: the date that follows a weekday as `last`, `who` and
// `date` print it ("Sex Mai 17 09:12", "Qua Mai 15 06:02", "sex 17 mai
// 2024"), or as a letter or a changelog is dated ("Ter, 2 de maio de 2006").
bool begins_a_date(const PartlyFolded& text, const Neighbour& after) {
    if (after.word.empty()) return false;
    const bool day_first = begins_with_digit(after.word);
    // A comma stands before the day of a date written out: "Ter, 2 de maio de 2006".
    if (!after.blank_gap && !(day_first && after.gap == ", ")) return false;
    if (day_first ? after.word.lower().size() > 2 : !is_one_of(after.word, months)) return false;
    Neighbour next = word_after(text, end_of(text, after.word));
    // The day may be on the next line of wrapped text ("Qua Mai" / "15").
    if (!next.space_gap && next.gap != ". ") return false;
    if (!day_first) return begins_with_digit(next.word);
    if (next.blank_gap && is(next.word, "de")) next = word_after(text, end_of(text, next.word));
    return next.space_gap && is_one_of(next.word, months);
}

// A weekday's name, alone, as part of a name or a title, each word
// capitalised within a sentence: "por Domingo Stephan", "Texto de Quarta
// Capa", "na Quinta Avenida". At the start of a sentence or a line the
// capital is the sentence's ("Domingo Ana vem"), but for an ordinal before
// a capitalised noun, which is a name there too ("Quinta Avenida Calçados",
// "Segunda Igreja Batista"; "Quinta Dia 20" is a day).
bool begins_a_name(const Word& weekday, const Neighbour& before, const Neighbour& after) {
    static constexpr WordList joining_words{{"a", "à", "e", "ou", "às", "as", "de", "da", "do", "das"}};
    // The feasts and the days of history that a day's name begins: "Sexta-feira
    // Santa", "Sábado Santo", "Terça-feira Gorda", "Quinta-feira Negra".
    static constexpr WordList feasts{{"santa", "santo", "gorda", "negra"}};
    // The capital first: most weekdays are written without one. An
    // abbreviation's own stop may end the sentence ("Sex e Sáb. O pico").
    if (!written_as_a_name(weekday.written()) || weekday.written().back() == '.') return false;
    const bool alone = weekday.written().find_first_of(" \t\r\n") == std::string_view::npos;
    // A title's stop ends no sentence: "O Sr. Domingo Ferreira".
    static constexpr WordList titles{{"sr", "sra", "srta", "dr", "dra", "prof", "profa"}};
    const bool within_a_sentence =
        !before.word.empty() && (before.gap.find_first_of(".!?\n") == std::string_view::npos ||
                                 (before.gap.starts_with('.') && is_blank_gap(before.gap.substr(1)) &&
                                  is_one_of(before.word, titles)));
    const bool an_ordinal_names = is_one_of(weekday, ordinal_weekdays) && !is(after.word, "dia");
    return alone && (within_a_sentence || an_ordinal_names) && !after.word.empty() &&
           after.blank_gap && is_capitalised(after.word.written()) && !is_weekday_word(after.word) &&
           !is_one_of(after.word, joining_words) && !is_one_of(after.word, times_of_day) &&
           !is_one_of(after.word, feasts);
}

// A weekday's name, capitalised, after a capitalised word that does not begin
// its sentence, ends a name: a surname, a place ("Fui ver o Plácido
// Domingo", "em Santo Domingo", "a Dra. Paula Quinta"). The word before may
// follow a title's stop. A day so written is followed by its time ("a
// Reunião Geral Quinta às 9h"), and a greeting's adjective is no name ("um
// Bom Domingo").
bool ends_a_name(const PartlyFolded& text, const Word& weekday, const Neighbour& before, const Neighbour& after) {
    static constexpr WordList titles{{"dr", "dra", "sr", "sra", "srta", "prof", "profa", "pe", "d"}};
    static constexpr WordList greetings{{
        "bom", "boa", "feliz", "ótimo", "ótima", "otimo", "otima", "lindo", "linda", "abençoado", "abençoada",
    }};
    const std::string_view written = weekday.written();
    if (!is_capitalised(written) || written.find_first_of(" \t\r\n.-") != std::string_view::npos ||
        before.word.empty() || !before.blank_gap || !is_capitalised(before.word.written()) ||
        is_weekday_word(before.word) || is_one_of(before.word, greetings))
        return false;
    const Neighbour first = word_before(text, start_of(text, before.word));
    if (first.word.empty()) return false;
    const bool within_a_sentence = first.gap.find_first_of(".!?:;\n") == std::string_view::npos ||
                                   (first.gap == ". " && is_one_of(first.word, titles));
    return within_a_sentence && !tells_a_time(text, after);
}

// An abbreviation with its stop and a capital, before "do" or "da" and a
// capitalised word, shortens a word of a name: "Seg. do Trabalho"
// (Segurança), "Seg. da Informação". A day written so would be followed by
// a date or a time, not by a name.
bool abbreviates_a_name(const PartlyFolded& text, const Word& weekday, const Neighbour& after) {
    static constexpr WordList contractions{{"do", "da", "dos", "das"}};
    if (weekday.written().back() != '.' || !is_capitalised(weekday.written()) || !after.blank_gap ||
        !is_one_of(after.word, contractions))
        return false;
    const Neighbour name = word_after(text, end_of(text, after.word));
    return name.blank_gap && is_capitalised(name.word.written());
}

// "décima-sexta", "vigésima segunda": the unit of a greater ordinal.
bool ends_a_greater_ordinal(const Neighbour& before) {
    return !before.word.empty() && (before.gap == "-" || before.blank_gap) &&
           is_one_of(before.word, tens_ordinals);
}

// A demonstrative before an ordinal and a noun picks out one of a series:
// "essa segunda vulnerabilidade", "Esta segunda lista foi escolhida",
// "esta segunda massa estimada", "Nessa segunda configuração". Before
// anything else the phrase is the day ("essa sexta vou pro interior",
// "nesta quinta, às 18h", "aquela segunda foi ótima"), and so it is where a
// time follows the noun, as in a notice ("nesta quinta palestra às 19h").
// The demonstrative is in the phrase, or a word of its own that the
// language does not hold.
bool a_noun_and_no_time_after(const PartlyFolded& text, const Neighbour& after) {
    return counts_a_noun_after(after) && !tells_a_time(text, word_after(text, end_of(text, after.word)));
}
bool picks_out_one_of_a_series(const PartlyFolded& text, std::string_view phrase, std::size_t end) {
    // The name after the last blank, looked for no further back than the
    // longest ordinal: "sexta-feira" is none.
    std::size_t name_start = phrase.size();
    while (name_start > 0 && !is_blank(phrase[name_start - 1])) {
        if (phrase.size() - name_start == ordinal_weekdays.longest()) return false;
        --name_start;
    }
    const Word name(text, phrase.substr(name_start));
    return is_one_of(name, ordinal_weekdays) && a_noun_and_no_time_after(text, word_after(text, end));
}
bool after_a_demonstrative(const PartlyFolded& text, const Neighbour& before, const Neighbour& after) {
    static constexpr WordList demonstratives{{"nesta", "nessa", "naquela", "aquela", "daquela", "desta", "dessa"}};
    return !before.word.empty() && before.space_gap && is_one_of(before.word, demonstratives) &&
           a_noun_and_no_time_after(text, after);
}

// "de segunda" for "second-rate", after the verb or "meio": "o zagueiro
// novo é meio de segunda, mas é esforçado", "a otimização é de segunda.";
// where the clause ends after it. A day goes on to a time ("é de segunda,
// às 9h").
bool rates_as_second(const PartlyFolded& text, const Word& weekday, const Neighbour& before, const Neighbour& after) {
    static constexpr WordList rating_words{{"é", "são", "sao", "era", "foi", "meio", "bem", "muito"}};
    if (!is(weekday, "segunda") || !before.blank_gap || !is(before.word, "de")) return false;
    const Neighbour verb = word_before(text, start_of(text, before.word));
    return verb.blank_gap && is_one_of(verb.word, rating_words) && (after.word.empty() || !after.space_gap) &&
           !tells_a_time(text, after);
}

bool weekday_reads_as_date(const PartlyFolded& text, std::string_view phrase, std::size_t start, std::size_t end) {
    // A phrase of more words ("esta sexta", "segunda feira") is a date
    // unless it is a demonstrative and an ordinal before a noun. A name
    // with "-feira", an abbreviation with its own stop ("sáb.") and a name
    // that is no other word are dates as they stand. A lone name that is
    // also another word or an ordinal depends on the words around it, and
    // so do a name written with a capital (it may be part of a name),
    // "seg." and "ter." (seconds, the verb), "dom." (a gift), "qua" (Latin)
    // and "sab" (chat's "sabe"); the words around are found only for these.
    static constexpr WordList other_senses{{"seg.", "ter.", "dom.", "qua", "sab"}};
    if (has_blank(phrase)) return !picks_out_one_of_a_series(text, phrase, end);
    // Longer than any of those words, in lower case or in capitals: none of them.
    static constexpr std::size_t longest_other_word =
        std::max({ambiguous_abbreviations.longest(), ordinal_weekdays.longest(), other_senses.longest()});
    const bool capitalised = written_as_a_name(phrase);
    if (phrase.size() > longest_other_word && !capitalised) return true;
    const Word weekday(text, phrase);
    const bool ambiguous = is_one_of(weekday, ambiguous_abbreviations);
    const bool ordinal = is_one_of(weekday, ordinal_weekdays);
    if (!ambiguous && !ordinal && !capitalised && !is_one_of(weekday, other_senses)) return true;
    const Neighbour before = word_before(text, start);
    const Neighbour after = word_after(text, end);
    if (begins_a_date(text, after)) return true;
    if (begins_a_name(weekday, before, after) || ends_a_name(text, weekday, before, after) ||
        abbreviates_a_name(text, weekday, after) ||
        names_a_gift(weekday, before) || names_an_estate(text, weekday, after) ||
        names_a_character_or_a_film(weekday, before, after))
        return false;
    if (!ambiguous && !ordinal)
        return !means_seconds(weekday, before, after) && !in_latin(weekday, before, after) &&
               !cites_the_ones_after(text, weekday, before) &&
               !(is(weekday, "ter.") && follows_an_auxiliary(text, before)) && !means_knows(weekday, before);
    if (ambiguous) return !means_seconds(weekday, before, after) && abbreviation_reads_as_day(text, weekday, before, after);
    return !is_ordinal(before, after) && !ends_a_greater_ordinal(before) &&
           !rates_as_second(text, weekday, before, after) && !after_a_demonstrative(text, before, after) &&
           !counts_the_weekday_after(before, after) && !in_a_range_of_ordinals(text, before, after) &&
           !goes_on_a_series(text, weekday, before, after) &&
           !stands_for_a_noun_of_a_series(text, weekday, before, after) && !names_a_noun_again(text, before, after);
}

// Whether a word is written with no lower-case letter and holds a capital.
bool in_capitals(std::string_view word) {
    const auto* p = reinterpret_cast<const unsigned char*>(word.data());
    bool upper = false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (scanning::letter_case::is_lower_byte(p, i)) return false;
        upper = upper || scanning::letter_case::is_upper_byte(p, i);
    }
    return upper;
}

// A phrase in capitals (the caller has seen that it is) between two names in
// capitals that are identifiers (words joined by "." or "_") is one more
// name of their list, as in a manual's list of functions, in a line or one
// to a line: "VALOR.TEMPO HOJE DIA.DA.SEMANA". One such name beside it is
// not enough: a notice names a site ("ACESSE WWW.LOJA.COM.BR HOJE").
bool between_names_in_capitals(const PartlyFolded& text, std::size_t start, std::size_t end) {
    const auto is_name = [&](const Neighbour& n) {
        const bool white_gap = !n.gap.empty() && n.gap.find_first_not_of(" \t\r\n") == std::string_view::npos;
        if (!white_gap || !in_capitals(n.word.written())) return false;
        return words::joined_to_word_before(text.written, start_of(text, n.word)) ||
               words::joined_to_word_after(text.written, end_of(text, n.word));
    };
    return is_name(word_before(text, start)) && is_name(word_after(text, end));
}

// A weekday joined to another by "..", as a manual writes a range of values
// ("(dom..sáb)", "(domingo..sábado)": the names a format prints), is a name
// talked about, not a day. An abbreviation keeps its own stop before them.
// The words either side are found only where the dots stand.
bool in_a_range_of_names(const PartlyFolded& text, std::string_view phrase, std::size_t start, std::size_t end) {
    const std::string_view dots = phrase.ends_with('.') ? "." : "..";
    if (text.written.substr(end).starts_with(dots)) {
        const Neighbour after = word_after(text, end);
        if (after.gap == dots && is_weekday_word(after.word)) return true;
    }
    if (start < 2 || text.written.substr(start - 2, 2) != "..") return false;
    const Neighbour before = word_before(text, start);
    return before.gap == ".." && is_weekday_word(before.word);
}

// A phrase in capitals (as above) with a parenthesis right after it is the
// name of a function, in a formula or its manual: "HOJE()", "=DOMINGO(A1)".
// A phrase in prose leaves a space before a parenthesis, and a sloppy one is
// written in lower case ("vou hoje(se der)"), which stays a day.
bool names_a_function(const PartlyFolded& text, std::size_t end) {
    return end < text.written.size() && text.written[end] == '(';
}

// Whether what begins at `start` is a value given to a name, or an item of
// a list of values so given, in code or in a configuration: right after "="
// ("?dia=qua", "DIA=domingo"), or after " = " ("dias = seg"; "HTTP= Hoje Tá
// Travando" spells a word out), or after items joined to it by commas alone
// ("--dias-semana=seg,qua,sex", "dias = seg,ter,qua"); no more than a few
// items are walked over.
bool a_value_given_at(std::string_view written, std::size_t start) {
    static constexpr int most_items = 8;
    // Most phrases stand after a word and one blank: no value there.
    if (start >= 2 && words::is_blank(written[start - 1]) && !words::is_blank(written[start - 2]) &&
        written[start - 2] != '=')
        return false;
    std::size_t pos = start;
    for (int item = 0; item < most_items; ++item) {
        std::size_t at = pos;
        while (at > 0 && start - at < words::max_gap && words::is_blank(written[at - 1])) --at;
        if (at == 0) return false;
        if (written[at - 1] == '=') {
            // A number before it maps the number to a day: "1 = segunda ... 7 = domingo".
            const words::Neighbour name = words::word_before(written, at - 1);
            if (!name.word.empty() && name.word.front() >= '0' && name.word.front() <= '9') return false;
            return at == pos || (at >= 2 && words::is_blank(written[at - 2]));
        }
        if (at != pos || written[pos - 1] != ',') return false;  // an item is joined by a comma alone
        const words::Neighbour before = words::word_before(written, pos);
        if (before.gap != "," || before.word.empty()) return false;
        pos = static_cast<std::size_t>(before.word.data() - written.data());
    }
    return false;
}

// A phrase inside a value, a path or a compound of code or of an identifier:
// a value given to a name (above), after a word and "/" ("agenda/sexta",
// "/tmp/qua"), or joined by "-" to a word on either side ("relatorio-sexta",
// "qua-db-01", "DOM-1234"). A weekday on the other side makes a list or a
// range instead ("ter/qui", "seg-sex", "hoje/amanhã"), and "-feira" the rest
// of a name.
bool in_code(const PartlyFolded& text, std::size_t start, std::size_t end) {
    static constexpr WordList days{{"hoje", "amanhã"}};
    const auto names_a_day = [&](std::string_view word) {
        const Word w(text, word);
        return is_weekday_word(w) || is_one_of(w, days);
    };
    const std::string_view written = text.written;
    if (a_value_given_at(written, start)) return true;
    // A name that code declares, one blank after the keyword: "const hoje =
    // new Date()", "var hoje=2".
    static constexpr WordList declarations{{"const", "let", "var", "val"}};
    if (start >= 2 && words::is_blank(written[start - 1]) &&
        declarations.may_end_with(static_cast<unsigned char>(written[start - 2])) &&
        declarations.contains(words::short_word_before(written, start, declarations.longest()).lower()))
        return true;
    if (start > 0 && (written[start - 1] == '/' || written[start - 1] == '-')) {
        const words::Neighbour before = words::word_before(written, start);
        if (before.gap.size() == 1 && !before.word.empty() && !names_a_day(before.word) &&
            !(written[start - 1] == '/' && begins_with_digit(Word(text, before.word))))
            return true;
    }
    if (end < written.size() && written[end] == '-') {
        const words::Neighbour after = words::word_after(written, end);
        if (after.gap.size() == 1 && !after.word.empty() && !names_a_day(after.word)) return true;
    }
    return false;
}

// Quotation marks, each opening with its closing one.
struct Quotes {
    std::string_view open, close;
};
constexpr Quotes quotation_marks[] = {
    {"\"", "\""}, {"'", "'"}, {"\xE2\x80\x9C", "\xE2\x80\x9D"}, {"\xE2\x80\x98", "\xE2\x80\x99"}, {"\xC2\xAB", "\xC2\xBB"},
};

// A phrase alone in quotation marks. A weekday so written is a name talked
// about, a value or an example of one, not a day: 'o nome do dia "terça"
// aparecia sem cedilha', 'a data aparece como “sexta-feira”',
// 'DIA_BACKUP="domingo"'. Any phrase so written is a value in a list of
// them, as code and formulas write one, where a comma, a semicolon, a
// bracket or a parenthesis stands next to the marks: '["dom", "seg"]',
// '"Hoje";"Ontem";"Amanhã"', and so is one after a word for a word ('a
// palavra "hoje"'). A day or a "hoje" quoted in prose, as an answer, stays
// one ('ele disse: "amanhã".').
bool quoted_as_a_word(const PartlyFolded& text, std::size_t start, std::size_t end, bool weekday) {
    const std::string_view written = text.written;
    // Most phrases have a blank or a letter before them: one byte turns them away.
    if (start == 0) return false;
    const char last_of_open = written[start - 1];
    if (std::none_of(std::begin(quotation_marks), std::end(quotation_marks),
                     [&](const Quotes& q) { return q.open.back() == last_of_open; }))
        return false;
    const Quotes* quotes = nullptr;
    for (const Quotes& q : quotation_marks)
        if (written.substr(0, start).ends_with(q.open) && written.substr(end).starts_with(q.close)) quotes = &q;
    if (quotes == nullptr) return false;
    if (weekday) return true;
    const auto is_list_mark = [](char c) { return c == ',' || c == ';' || c == '[' || c == ']' || c == '(' || c == ')'; };
    const std::size_t open = start - quotes->open.size();
    const std::size_t after = end + quotes->close.size();
    if ((open > 0 && is_list_mark(written[open - 1])) || (after < written.size() && is_list_mark(written[after])))
        return true;
    // Or after a word for a word: 'a palavra "hoje"', 'o termo "amanhã"'.
    static constexpr WordList words_for_a_word{{"palavra", "palavras", "termo", "termos", "expressão", "expressao"}};
    const words::Neighbour named_by = words::word_before(written, open);
    return is_blank_gap(named_by.gap) && is_one_of(Word(text, named_by.word), words_for_a_word);
}

}  // namespace

// Each test finds the words around the phrase only when it comes to them:
// many phrases are taken for a date, or not, by their own words.
bool Language::reads_as_date(const PartlyFolded& text, const PhraseMatch& match) {
    const std::string_view phrase = text.written.substr(match.start, match.end - match.start);
    if (in_code(text, match.start, match.end)) return false;
    if (quoted_as_a_word(text, match.start, match.end, std::holds_alternative<ThisWeekWeekday>(match.expr)))
        return false;
    if (in_capitals(phrase) &&
        (names_a_function(text, match.end) || between_names_in_capitals(text, match.start, match.end)))
        return false;
    return std::visit(
        [&](const auto& expr) -> bool {
            using Kind = std::remove_cvref_t<decltype(expr)>;
            if constexpr (std::is_same_v<Kind, RelativeDay>) {
                return relative_day_reads_as_date(text, expr.kind, match.start, match.end);
            } else if constexpr (std::is_same_v<Kind, InNDays>) {
                return in_n_days_reads_as_date(text, phrase, match.start, match.end);
            } else if constexpr (std::is_same_v<Kind, ThisWeekWeekday>) {
                return !in_a_range_of_names(text, phrase, match.start, match.end) &&
                       weekday_reads_as_date(text, phrase, match.start, match.end);
            } else {
                return true;  // a next-week weekday, an ordinal weekday of a month
            }
        },
        match.expr);
}

}  // namespace quandora::locales::pt_br
