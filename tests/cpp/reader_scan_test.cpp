// Reader mode: a phrase only where a person reading the text would take it
// for a date. Each row is a real sentence with the phrases reader mode must
// find marked by brackets; whatever else the sentence holds it must not find.
#include <string>
#include <string_view>
#include <vector>

#include "locales/pt_br.hpp"
#include "scanning/letter_case.hpp"
#include "scanning/scan_loop.hpp"
#include "test_support.hpp"

namespace quandora {
namespace {

// Each reader mode call to scan() below shares these options, so the expected results in this file
// all belong to one setting: a field changed here changes what the table of sentences and the
// piece tests are held to.
constexpr ScanOptions reader{.mode = ScanMode::Reader};

// One row of the table taken apart: the plain sentence that is given to the scan, and where in it
// the phrases must be found. The offsets are worth nothing without this text, since taking the
// brackets out moves every byte that follows them.
struct Marked {
    std::string text;                  // without the brackets
    std::vector<std::string_view> spans;  // of `text`, as expected
    // Half-open byte ranges [start, end) into `text`, in the order in which the brackets close.
    // They count as PhraseMatch does, so they can be compared with a scan's matches directly.
    std::vector<std::pair<std::size_t, std::size_t>> offsets;
};

// Drops the brackets in one pass and notes where the text they enclosed ends up. "Vou [hoje]."
// becomes "Vou hoje." with the offsets 4 and 8. Both bracket characters are taken as marks
// wherever they stand, so a sentence that itself holds a square bracket cannot be written as a
// row.
Marked unmark(std::string_view marked) {
    Marked m;
    // One variable is enough because the marks do not nest: a second '[' before the ']' would
    // replace the first one's start. Rows must pair their brackets, as an opening one that is
    // never closed adds no offsets at all.
    std::size_t open = 0;
    for (const char c : marked) {
        if (c == '[') {
            // The length of the text copied so far is the offset the next copied byte will have.
            // Taking it from `text` and not from the marked string is what leaves the earlier
            // brackets out of the count.
            open = m.text.size();
        } else if (c == ']') {
            // By now the phrase's last byte has been copied, so the length is one past it. For a
            // row that begins "[hoje]" the pair is 0 and 4.
            m.offsets.emplace_back(open, m.text.size());
        } else {
            // Copying goes byte by byte, so an accented letter counts for its two bytes of UTF-8:
            // a row that begins "[amanhã]" gives the offsets 0 and 7, not 0 and 6.
            m.text += c;
        }
    }
    return m;
}

// A phrase found in reader mode is the phrase its text is in lower case.
HumanDateExpr lower_case_reading(std::string_view phrase) {
    // Folding keeps the length, since a capital's byte is changed in place and nothing is added or
    // removed. The buffer is therefore made as long as the phrase beforehand, and fold writes
    // straight into it.
    std::string folded(phrase.size(), '\0');
    // The grammar itself reads lower case only: parse turns "Hoje" down at byte 0. Without this
    // step each row with a bracketed phrase in capitals would fail here, before the scan was
    // compared with anything.
    scanning::letter_case::fold(phrase, folded.data());
    // parse accepts a phrase only when it is the whole text, so this also checks the row: brackets
    // that take in a blank or a comma after the phrase give an error here. Brackets that close too
    // early may still parse, as "segunda" out of "segunda-feira" does, and show up later as a
    // different end offset.
    const ParseResult parsed = parse(folded, Locale::PtBr);
    // EXPECT and not ASSERT, because a failed ASSERT returns from the function without a value,
    // which does not compile in a function that returns an expression.
    EXPECT_TRUE(std::holds_alternative<HumanDateExpr>(parsed)) << folded;
    // On a failed parse std::get would throw and hide the message above behind an exception. A
    // default expression lets the test run on to its comparison instead; the row has already been
    // counted as failed.
    return std::holds_alternative<HumanDateExpr>(parsed) ? std::get<HumanDateExpr>(parsed) : HumanDateExpr{};
}

// One row of the table. Both fields are views, and the rows are built when the tests are
// registered but read only when they run, so they must point at string literals: a view of a
// temporary std::string would dangle by then.
struct ReaderCase {
    // A label for whoever reads a failure. It is printed and never compared, so several rows may
    // carry the same one, and rewording it changes no result.
    std::string_view rule;
    // The sentence with each expected phrase in square brackets. A date word left without brackets
    // is as much a part of the check as one that has them: the row fails if the scan reports it.
    std::string_view marked;
};

// GoogleTest finds this function through the type's namespace and uses it to show a row in its
// messages; without it a struct that has no printer is shown as a dump of its bytes. It must stay
// in the same namespace as ReaderCase to be found.
void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.rule << ": " << ::testing::PrintToString(std::string(c.marked)); }

// The fixture holds nothing of its own. It is there so that each row becomes a separate test,
// which can be run and can fail alone, instead of one test that loops over all the sentences.
class ReaderScan : public ::testing::TestWithParam<ReaderCase> {};

// Compares the complete list of matches, so a row fails on a phrase missed, on one found too many,
// on a start or end that is off by a byte and on a wrong expression alike. A row without brackets
// expects the empty list.
TEST_P(ReaderScan, FindsWhatAReaderTakesForADate) {
    // Kept in a named variable because the loop below takes views of its text, and because the
    // scan must see the very text the offsets were counted in.
    const Marked m = unmark(GetParam().marked);
    std::vector<PhraseMatch> expected;
    // The expected matches come out in the order of the brackets, which is the order of the text.
    // As the two lists are compared element by element, the scan has to report its matches in that
    // order too.
    for (const auto& [start, end] : m.offsets)
        expected.push_back({lower_case_reading(std::string_view(m.text).substr(start, end - start)), start, end});
    // The scan gets the sentence with its capitals as written, while the expected expressions were
    // read from the lower case phrase. This is where the folding inside reader mode, and the rules
    // that look at capitals, come under test.
    EXPECT_EQ(scan(m.text, Locale::PtBr, reader), expected);
}

// Some literals are split in the middle of a word, as in "S\xC3\x81" "BADO". A hex escape takes in
// every hex digit that follows it, so an unsplit \x81BADO would swallow the B, the A and the D.
// Split a new row wherever a letter from a to f, of either case, or a digit comes right after an
// escape. Tests are numbered by position, so a row put in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Sentences, ReaderScan,
    ::testing::Values(
        // "ter" and the other short abbreviations count only where a date does.
        ReaderCase{"verb", "Vou ter que sair mais cedo."},
        ReaderCase{"verb", "Pode ter sido o gato, mas [amanh\xC3\xA3] eu vejo."},
        ReaderCase{"verb", "AVISO: VAI TER REUNI\xC3\x83O NO [S\xC3\x81" "BADO]? N\xC3\x83O."},
        ReaderCase{"verb", "O melhor modo \xC3\xA9 ter-lhe o cabo na m\xC3\xA3o."},
        ReaderCase{"time after", "Treino [ter] 19h e [qui] 19h30."},
        ReaderCase{"time after", "Culto [dom] \xC3\xA0s 10 horas."},
        ReaderCase{"time after", "bora no parque [dom] de manh\xC3\xA3?"},
        ReaderCase{"time after", "Aulas [seg] 9:30, [dom] 8-12, [sex] 9 \xC3\xA0s 12, [qui] 10 horas; plant\xC3\xA3o [ter] 9."},
        ReaderCase{"time after", "Atendimento: [seg] a [qui] das 8h \xC3\xA0s 17h, [sex] at\xC3\xA9 16h."},
        ReaderCase{"count", "A senha deve ter 7 caracteres e ter 20.000 unidades sobrando."},
        ReaderCase{"list", "Aulas de ingl\xC3\xAAs [ter]/[qui], sala 3."},
        ReaderCase{"list", "FUNCIONAMENTO: [SEG] A [SEX], DAS 9H \xC3\x80S 18H"},
        ReaderCase{"list", "d\xC3\xA1 pra ser [ter] ou [qua]?"},
        ReaderCase{"list", "TURNO\t[SEG]\t[TER]\t[QUA]\t[QUI]\t[SEX]\nManh\xC3\xA3\tLia\tLia\tRui\tRui\tLia"},
        ReaderCase{"list", "Coleta [s\xC3\xA1" "b] e entrega [seg] na filial; eu uso [s\xC3\xA1" "bado] e vc usa [dom]; [s\xC3\xA1" "bado] e vou ter que sair."},
        ReaderCase{"list", "Tour da banda: Recife ([qui]), Salvador ([sex]), BH ([s\xC3\xA1" "b]), SP ([dom]); o tempo (seg): 30"},
        ReaderCase{"range", "Hor\xC3\xA1rio: [seg]-[sex] 8h-18h, [SEG] \xE2\x80\x93 [SEX] no ver\xC3\xA3o; ter-lhe-ia dito, qui-quadrado"},
        ReaderCase{"schedule", "Escala:\n[Seg]: Ana\n[Ter]: Bruno\n[Qua] - livre"},
        ReaderCase{"own stop", "Plant\xC3\xA3o at\xC3\xA9 [ter.], depois s\xC3\xB3 na outra semana."},
        ReaderCase{"own stop", "Atendimento [seg.] a [sex.] das 8h \xC3\xA0s 17h."},
        ReaderCase{"verb", "Quantos corredores o labirinto deve ter. Plant\xC3\xA3o s\xC3\xB3 at\xC3\xA9 [ter.]"},
        ReaderCase{"verb", "Clique at\xC3\xA9 ter desenhado os lados; espere at\xC3\xA9 ter certeza. Fico at\xC3\xA9 [ter] 14h, ou at\xC3\xA9 [ter], e na [ter] a gente v\xC3\xAA."},
        ReaderCase{"after an auxiliary", "H\xC3\xA1 quatro status que um processo pode ter: e o\nsinalizador que ele pode\n    ter:"},
        ReaderCase{"after an auxiliary", "Compila\xC3\xA7\xC3\xB5" "es de integra\xC3\xA7\xC3\xA3o cont\xC3\xADnua deve sempre ter -Werror habilitado."},
        ReaderCase{"after an auxiliary", "Voc\xC3\xAA pode n\xC3\xA3o ter tanta sorte; pode ser na [ter] \xC3\xA0s 9?"},
        ReaderCase{"after an auxiliary", "Os jogos poder\xC3\xA3o ter 4, 9, 16 ou 25 s\xC3\xADmbolos; plant\xC3\xA3o [ter] 9, 10 e 11."},
        ReaderCase{"after an auxiliary", "Tenho que ter 11h de descanso entre um turno e outro."},
        ReaderCase{"schedule", "Plant\xC3\xA3o: [ter] - Ana; [qua] -- Bruno."},
        ReaderCase{"schedule", "ESCALA DA RECEP\xC3\x87\xC3\x83O\n[Seg] | Ana | 14h\xE2\x80\x93" "22h\n[Ter] | Bruno | 6h\n[Qui] | Ana | 22h"},
        ReaderCase{"schedule", "Planilha de gastos\n[Dom]\tR$ 120 mercado\n[Seg]\tR$ 35 farm\xC3\xA1" "cia\n[Ter]\tR$ 0\nVai ter\treuni\xC3\xA3o"},
        ReaderCase{"schedule", "Escala de folgas\nBruno: folga [s\xC3\xA1" "b]\nCarol: folga [seg]\n\nM\xC3\xA1rcio \xE2\x80\x94 [ter], [qui], [s\xC3\xA1" "b]\n"
                               "Folguista \xE2\x80\x94 [dom]\n\nEscala\nAna\nCarol: folga seg\nFolga: dom\nreuni\xC3\xA3o ter"},
        ReaderCase{"preposition", "Reuni\xC3\xA3o na [qua], n\xC3\xA3o esquece."},
        ReaderCase{"other sense", "Sess\xC3\xA3o expira ap\xC3\xB3s 900 seg de inatividade."},
        ReaderCase{"other sense", "Sex Education voltou, e Dom Casmurro segue na estante."},
        ReaderCase{"other sense", "Quem tem o dom de ensinar? sine qua non."},
        ReaderCase{"other sense", "vc sab q eu te amo; ele sab fazer; vc vem no [sab]?"},
        ReaderCase{"no other word", "te vejo [qua] ent\xC3\xA3o, sine qua non; Sine Qua Non."},
        ReaderCase{"other sense", "o teste do qui-quadrado; 327 D7 QUI MAI\xC3\x9A" "SCULO; e na [qui]?"},
        ReaderCase{"other sense", "O cap\xC3\xADtulo 3 (p. 45 e seg.) trata do caf\xC3\xA9; conforme arts. 5\xC2\xBA e seg. da lei. Abre [seg.] \xC3\xA0s 9h."},
        ReaderCase{"seconds", "Dados a 1200 bits/seg. e timeout de 30 seg., [seg.] a [sex.]"},
        ReaderCase{"seconds", "# Tempo de espera do DHCP (em seg); o tempo de vida, em seg; Intervalo (seg): 30; "
                              "Em [seg.], 13 de mai.; at\xC3\xA9 [seg]"},
        ReaderCase{"seconds", "Turno A\t06h\xE2\x80\x93" "14h\t[seg] a [s\xC3\xA1" "b]; o timeout \xC3\xA9 de 30 seg."},
        ReaderCase{"date after", "joao  pts/0  [Sex] Mai 17 09:12\n  system boot  [Qua] Mai 15 06:02\n"
                                 "\xC3\x9Altimo acesso: [Ter] Mai 14 22:17:03 2024; [Ter] Ago  6 18:50:44 BRT 2002; "
                                 "o date mostra \"[sex] 17 mai 2024 09:00:00 -03\"; ter 17 anos"},
        ReaderCase{"date after", "[Ter], 2 de maio de 2006 - vers\xC3\xA3o 1.8\nno formato \"[Qua] Mai\n15\"; "
                                 "[Dom], [Seg], [Ter], [Qua], [Qui], [Sex] e [S\xC3\xA1" "b.] O pico \xC3\xA9 toda [Ter.]"},
        ReaderCase{"range of names", "%a  nome abreviado (dom..s\xC3\xA1" "b) e %A (domingo..s\xC3\xA1" "bado); vou [dom.] e [s\xC3\xA1" "b.]"},
        ReaderCase{"assignment", "plot2d(x, ticscolor=7,seg=0,sub_int=20); dom = 1/1000; // [seg] 9h, [dom] 10h"},
        ReaderCase{"declaration", "const hoje = new Date(); var hoje=2; mas [hoje] \xC3\xA9 [segunda]"},
        ReaderCase{"pattern", "^smtp.*\\.hostname\\.dom:username@hostname.dom:password"},

        // "segunda", "terça", "quarta", "quinta" and "sexta" as ordinals.
        ReaderCase{"ordinal", "\xC3\x89 a segunda vez que ligo, na quinta tentativa desisto."},
        ReaderCase{"ordinal", "Meu filho est\xC3\xA1 na quarta s\xC3\xA9rie."},
        ReaderCase{"ordinal", "Turmas da quinta e sexta s\xC3\xA9rie: uniforme completo."},
        ReaderCase{"ordinal", "Uso o tablet como segunda tela. Segunda d\xC3\xBAvida: o app \xC3\xA9 gratuito?"},
        ReaderCase{"ordinal", "Segunda maior cidade do pa\xC3\xADs; a sexta colocada; sem segunda inten\xC3\xA7\xC3\xA3o."},
        ReaderCase{"ordinal", "Conforme a cl\xC3\xA1usula quinta do contrato."},
        ReaderCase{"ordinal", "Da segunda a quarta letra (rwx), da quinta a s\xC3\xA9tima (r-x)."},
        ReaderCase{"ordinal", "Muitos micros n\xC3\xA3o t\xC3\xAAm a segunda\n    porta paralela."},
        ReaderCase{"day before the sentence's words",
                   "Na [sexta] eu te devolvo; na [ter\xC3\xA7" "a] tem feira; n\xC3\xA3o vou na [quarta] porque chove; "
                   "a entrega \xC3\xA9 na [sexta] dia 17; passei a [quinta] inteira l\xC3\xA1. A [sexta] vai ser corrida."},
        ReaderCase{"day before the sentence's words", "Card\xC3\xA1pio:\n[Quarta] tem peixe\n[Quinta] tem lasanha\n[Sexta] tem pizza"},
        ReaderCase{"day before the sentence's words", "Bia: [sexta] eu vou\nCaio: [sexta] eu n\xC3\xA3o posso"},
        ReaderCase{"day before the sentence's words",
                   "Black Friday: [ESTA SEXTA] tudo com 70% off. Pedidos feitos na [sexta] ap\xC3\xB3s as 15h saem na [segunda]."},
        ReaderCase{"day before the sentence's words", "A coleta ser\xC3\xA1 retomada na [sexta] normalmente."},
        ReaderCase{"day before the sentence's words",
                   "te vejo na [sexta] kkkk; \xC3\xA9 na [quarta] n\xC3\xA9? na [sexta] pego o carro; tenha uma [quinta] aben\xC3\xA7oada! "
                   "sumiu na [quinta] perto da padaria; na segunda foto; se a primeira for verdadeira e a segunda como falsa"},
        ReaderCase{"opening hours", "[seg] a [sex] 9h-18h e [s\xC3\xA1" "b] das 9h \xC3\xA0s 13h. [Dom] fechado. [SEG] A [SEX] 9H-18H, [DOM] FECHADO; vou ter aberto"},
        ReaderCase{"opening hours", "[Seg] a [S\xC3\xA1" "b] das 10h \xC3\xA0s 22h. [Dom] e feriados das 14h \xC3\xA0s 20h; vai ter e feriados"},
        ReaderCase{"line of its own", "Vamos ter reuni\xC3\xA3o na [segunda]\nTenho que sair cedo [hoje]\nOk"},
        ReaderCase{"ordinal", "Ent\xC3\xA3o, uma estrela de sexta magnitude \xC3\xA9 100 vezes mais p\xC3\xA1lida."},
        ReaderCase{"in parentheses", "Carrega  a  (quarta) tabela \"defin\xC3\xADvel pelo usu\xC3\xA1rio\" no kernel."},
        ReaderCase{"in parentheses", "Reuni\xC3\xA3o dia 20 ([quinta]) \xC3\xA0s 9."},
        ReaderCase{"greater ordinal", "\xC3\x89 a d\xC3\xA9" "cima-sexta faixa para baixo, e a vig\xC3\xA9sima segunda linha. A d\xC3\xA9" "cima sess\xC3\xA3o \xC3\xA9 na [sexta]."},
        ReaderCase{"demonstrative", "O atacante pode ent\xC3\xA3o aproveitar essa segunda vulnerabilidade para obter acesso root."},
        ReaderCase{"demonstrative", "Esta segunda lista foi escolhida para corresponder-se com a primeira."},
        ReaderCase{"demonstrative", "[Essa sexta] vou pro interior; [esta segunda] tem reuni\xC3\xA3o; [esta quinta] n\xC3\xA3o tem aula."},
        ReaderCase{"demonstrative", "[Esta segunda] chegou a encomenda; [essa sexta], \xC3\xA0s 9; [esta quarta-feira] reuni\xC3\xA3o."},
        ReaderCase{"demonstrative", "Nessa segunda configura\xC3\xA7\xC3\xA3o o servidor usa NFS; aquela segunda impressora tamb\xC3\xA9m."},
        ReaderCase{"demonstrative", "Nesta [quinta] vou ao m\xC3\xA9" "dico; aquela [segunda] foi \xC3\xB3tima; nesta [quinta], \xC3\xA0s 18h."},
        ReaderCase{"demonstrative", "AVISO: nesta [quinta] palestra \xC3\xA0s 19h e [esta sexta] plant\xC3\xA3o 8h30."},
        ReaderCase{"demonstrative", "O feriado cai numa [sexta] esse ano. [Essa quarta] t\xC3\xA1 \xC3\xB3tima pra mim."},
        ReaderCase{"count", "  * Na primeira, voc\xC3\xAA muda o diret\xC3\xB3rio.\n  * Na segunda, \xC3\xA9 digitado o caminho."},
        ReaderCase{"count", "O segundo seleciona o dono; o terceiro, o grupo; e a quarta para os outros."},
        ReaderCase{"series", "Primeira aplica\xC3\xA7\xC3\xA3o do filtro\n\nSegunda aplica\xC3\xA7\xC3\xA3o: a imagem muda."},
        ReaderCase{"series", "Primeira, leia as dicas. Segunda, se algo falhar, pe\xC3\xA7" "a ajuda."},
        ReaderCase{"series", "# primeira solicita\xC3\xA7\xC3\xA3o: manter o nome; segunda: alterar o diret\xC3\xB3rio"},
        ReaderCase{"series", "Destaque 3  Terceira cor personalizada.  Destaque 4  Quarta cor personalizada.  Destaque 5  Quinta cor personalizada.  Destaque 6  Sexta cor personalizada."},
        ReaderCase{"day", "A quarta cor \xC3\xA9 azul; a [quinta] de manh\xC3\xA3 \xC3\xA9 livre."},
        ReaderCase{"series", "Primeira fase: inscri\xC3\xA7\xC3\xB5" "es.\nSegunda: provas."},
        ReaderCase{"day", "Primeira reuni\xC3\xA3o: [segunda], \xC3\xA0s 9h."},
        ReaderCase{"series", "Clique em Up para a primeira tecla, e em Down para a segunda."},
        ReaderCase{"series", "vis\xC3\xADvel atrav\xC3\xA9s das primeira e segunda camadas."},
        ReaderCase{"series", "Leia a segunda e terceira linhas."},
        ReaderCase{"series", "O valor 0 escolhe a primeira; o valor 1, a segunda, e assim por diante. Das vers\xC3\xB5" "es, "
                             "a segunda \xC3\xA9 antiga, a terceira ainda \xC3\xA9 comum."},
        ReaderCase{"series", "o de dados na segunda, o de backup na terceira. A quarta, por enquanto, est\xC3\xA1 vazia; "
                             "para a terceira e a quarta, use -f3,4; seja ela a quarta ou a d\xC3\xA9" "cima."},
        ReaderCase{"day", "O disco de dados fica na primeira; a reuni\xC3\xA3o \xC3\xA9 na [segunda] \xC3\xA0s 9h."},
        ReaderCase{"named again", "A s\xC3\xA9rie \xC3\xA9 boa, mas a segunda temporada \xC3\xA9 fraca. A quinta \xC3\xA9 a melhor."},
        ReaderCase{"named again", "Das tr\xC3\xAAs propostas que recebi, prefiro a segunda; tenho dois filhos, a segunda nasceu em mar\xC3\xA7o. "
                                  "Faltam tr\xC3\xAAs dias para a [segunda]; comprei duas passagens para a [sexta]."},
        ReaderCase{"named again", "Rachel de Queiroz foi a primeira mulher eleita para a ABL; a segunda foi Dinah Silveira de Queiroz."},
        ReaderCase{"named again", "Villa-Lobos escreveu nove Bachianas Brasileiras; a quinta \xC3\xA9 a mais conhecida."},
        ReaderCase{"named again", "O pacote tem 4 sess\xC3\xB5" "es de limpeza de pele; a quarta \xC3\xA9 cortesia. Nossa gata teve 5 filhotes, a quarta nasceu pequena."},
        ReaderCase{"named again", "Pipoca + refri por R$ 25 de [segunda] a [quarta]. Promo\xC3\xA7\xC3\xA3o n\xC3\xA3o cumulativa."},
        ReaderCase{"name", "Fui ver o Pl\xC3\xA1" "cido Domingo em Santo Domingo; fale com a Dra. Paula Quinta. "
                           "Tenha um Bom [Domingo]! Aviso Geral [Quinta] \xC3\xA0s 9h."},
        ReaderCase{"feast", "Feriado de [Sexta-feira] Santa; o com\xC3\xA9rcio abre no [S\xC3\xA1" "bado] Santo; a [Ter\xC3\xA7" "a-feira] Gorda."},
        ReaderCase{"feast", "O crash da [Quinta-feira] Negra, em outubro de 1929, ainda \xC3\xA9 estudado."},
        ReaderCase{"day", "O pagamento cai na [sexta] em conta corrente; ela nasceu numa [segunda] em pleno Carnaval; "
                          "transforme a quarta em uma parti\xC3\xA7\xC3\xA3o estendida."},
        ReaderCase{"series", "Retorna 2 porque a segunda e a 6\xC2\xAA linhas n\xC3\xA3o conferem, e a quarta e quinta linhas n\xC3\xA3o atendem."},
        ReaderCase{"day", "Na [quarta] e [quinta] provas de recupera\xC3\xA7\xC3\xA3o; [ter\xC3\xA7" "a] e [quinta] aulas de ingl\xC3\xAAs; na [quarta] e [quinta] vou viajar."},
        ReaderCase{"series", "S\xC3\xA3o id\xC3\xAAnticas, mas a primeira \xC3\xA9 usada para mesclar as tradu\xC3\xA7\xC3\xB5" "es e a segunda para sincronizar."},
        ReaderCase{"series", "Se voc\xC3\xAA criar uma segunda sele\xC3\xA7\xC3\xA3o, a primeira \xC3\xA9 apagada quando voc\xC3\xAA valida a segunda."},
        ReaderCase{"day", "\xC3\x89 a segunda vez que ligo; te vejo na [segunda]."},
        ReaderCase{"weekday of the month", "Indique uma posi\xC3\xA7\xC3\xA3o (a segunda [ter\xC3\xA7" "a-feira]) ou na primeira\n[quarta]."},
        ReaderCase{"day", "Disparada na [Segunda] e na [Quarta] na terceira semana."},
        ReaderCase{"day", "Vou na [segunda] e na [ter\xC3\xA7" "a], ou na [quarta] e a primeira sess\xC3\xA3o."},
        ReaderCase{"day", "A primeira reuni\xC3\xA3o foi na [segunda]."},
        ReaderCase{"day", "Na [quarta], reuni\xC3\xA3o. Na [quinta], treino. Na [sexta], folga."},
        ReaderCase{"day", "Comprei na [segunda] e chegou na [quarta], super r\xC3\xA1pido!"},
        ReaderCase{"day", "O simulado ser\xC3\xA1 [quarta] e a segunda parte [quinta]."},
        ReaderCase{"day", "Atendimento: [ter\xC3\xA7" "a] e [quinta], das 13h \xC3\xA0s 17h."},
        ReaderCase{"day", "Coral ensaia toda [quinta] \xC3\xA0s 20h; folga na [sexta-feira]."},
        ReaderCase{"day", "Quem teve arquivos corrompidos na [quarta] deve abrir um chamado; aplicados na [quinta] seguinte; "
                          "se a primeira falhar, a segunda pode ser usada."},
        ReaderCase{"day", "Reuni\xC3\xA3o extra, pode ser [sex]? Algu\xC3\xA9m cobre o plant\xC3\xA3o de [dom]? Vai ter? Qual \xC3\xA9 o seu dom?"},

        // Today and tomorrow as adverbs, not as nouns or "nowadays".
        ReaderCase{"nowadays", "Hoje em dia ningu\xC3\xA9m liga, mas [hoje] eu ligo."},
        ReaderCase{"nowadays", "HOJE EM DIA, COM TANTOS GOLPES, CUIDADO."},
        ReaderCase{"nowadays", "Nos dias de hoje tudo muda."},
        ReaderCase{"noun", "O amanh\xC3\xA3 a Deus pertence; [depois de amanh\xC3\xA3] eu vou."},
        ReaderCase{"noun", "Vamos construir um amanh\xC3\xA3 melhor; [amanh\xC3\xA3] a gente come\xC3\xA7" "a."},
        ReaderCase{"noun", "Planeje o seu amanh\xC3\xA3 [hoje]; invista no nosso amanh\xC3\xA3."},
        ReaderCase{"pronoun", "Corrija-o [hoje] mesmo; renove-o [amanh\xC3\xA3] cedo; o amanh\xC3\xA3 a Deus pertence."},

        // A count of days that is a duration.
        ReaderCase{"duration", "Li o livro inteiro em um dia."},
        ReaderCase{"duration", "A obra foi conclu\xC3\xAD" "da em 20 dias; fizemos a mudan\xC3\xA7" "a em dois dias; pago daqui 2 dias \xC3\xBAteis."},
        ReaderCase{"ordinal", "Vendo Corolla 2019, segunda dona; engatou a segunda marcha."},
        ReaderCase{"ordinal", "O milho de segunda safra j\xC3\xA1 ocupa 70% da \xC3\xA1rea. Segunda partida foi mais suada que a primeira."},
        ReaderCase{"ordinal", "O \xC3\xA1udio da \"segunda onda de frio\" \xC3\xA9 de 2021."},
        ReaderCase{"ordinal", "O zagueiro novo \xC3\xA9 meio de segunda, mas \xC3\xA9 esfor\xC3\xA7" "ado; a otimiza\xC3\xA7\xC3\xA3o \xC3\xA9 de segunda. A reuni\xC3\xA3o \xC3\xA9 de [segunda] \xC3\xA0s 9h."},
        ReaderCase{"duration", "Li o livro inteiro em dois dias; fiz a mudan\xC3\xA7" "a toda sozinho em tr\xC3\xAAs dias."},
        ReaderCase{"duration", "A entrega chegou em dois dias."},
        ReaderCase{"duration",
                   "Pedi o reembolso e devolveram em dois dias; os pacotes chegaram em 3 dias; as aulas expiram [em 4 dias]."},
        ReaderCase{"duration", "O SLA \xC3\xA9 de 5 dias, mas normalmente resolvem em 2 dias; costuma chegar em tr\xC3\xAAs dias."},
        ReaderCase{"duration", "Roma n\xC3\xA3o foi feita em um dia."},
        ReaderCase{"duration", "Recebemos de 15 em 15 dias."},
        ReaderCase{"duration", "Aprendi a fazer croch\xC3\xAA em tr\xC3\xAAs dias vendo v\xC3\xAD" "deo."},
        ReaderCase{"duration", "Consegui montar o guarda-roupa sozinha em dois dias."},
        ReaderCase{"working days", "O pagamento cai em 2 dias \xC3\xBAteis."},
        ReaderCase{"working days", "A vacina\xC3\xA7\xC3\xA3o acontece em 5 dias diferentes ao longo do m\xC3\xAAs; choveu em 3 dias seguidos; o resultado sai [em 5 dias]."},
        ReaderCase{"duration", "Conseguimos entregar em tr\xC3\xAAs dias da \xC3\xBAltima vez."},
        ReaderCase{"duration", "Entregamos em 2 dias na semana passada."},
        ReaderCase{"duration", "Workshop dividido em 2 dias, 8h no total; a imers\xC3\xA3o \xC3\xA9 dividida em 3 dias."},
        ReaderCase{"duration", "Em cinco dias de festa, a cidade recebeu cem mil turistas; desocupado em 30 dias contados da "
                               "notifica\xC3\xA7\xC3\xA3o; chega [em 3 dias], de manh\xC3\xA3."},
        ReaderCase{"duration", "Em 2 dias a gente fez tudo. Em dez dias, o v\xC3\xADrus se espalhou. [Em 3 dias], te aviso; "
                               "[em 3 dias] se tudo der certo; [Em 3 dias], conforme informou a loja."},
        ReaderCase{"rate", "O c\xC3\xA1lculo \xC3\xA9 baseado em 365 dias por ano, ou em 30 dias ao m\xC3\xAAs; pago [em 5 dias] a partir de [hoje]."},
        ReaderCase{"date ahead", "Chega [em 3 dias], semana passada demorou; na pr\xC3\xB3xima vez, [em 5 dias]."},
        ReaderCase{"date ahead", "Pedidos feitos [hoje] ser\xC3\xA3o entregues [em dois dias]."},
        ReaderCase{"date ahead", "Comprei ontem e chega [em 3 dias]."},
        ReaderCase{"date ahead", "O carro fica pronto [em tr\xC3\xAAs dias], disse o mec\xC3\xA2nico."},
        ReaderCase{"date ahead", "O t\xC3\xA9" "cnico falou que vem [em 2 dias]."},
        ReaderCase{"duration", "\xC3\x89 a segunda vez em dois dias; tr\xC3\xAAs vezes em 10 dias; perca 10 kg em 30 dias."},
        ReaderCase{"duration", "O \xC3\xADndice subiu 9% em 30 dias; a promo\xC3\xA7\xC3\xA3o d\xC3\xA1 10% [em 3 dias]."},
        ReaderCase{"duration", "O treinamento ter\xC3\xA1 3 m\xC3\xB3" "dulos de 4h cada, distribu\xC3\xAD" "dos em quinze dias."},
        ReaderCase{"duration", "cara vi o filme em 3 dias pq ficava dormindo; esse filme eu vi em dois dias."},
        ReaderCase{"date ahead", "O governo prometeu uma resposta [em dez dias]; prometeu e entregou em 2 dias."},
        ReaderCase{"date ahead", "A encomenda chega [daqui 15 dias]."},
        ReaderCase{"date ahead", "Saio daqui [em dois dias]; o pneu chega [em 2 dias]."},
        ReaderCase{"date ahead", "Comprei e chega [em 3 dias]."},
        ReaderCase{"date ahead", "O suporte termina [em 30 dias] para quem n\xC3\xA3o assinou."},
        ReaderCase{"date ahead", "O reteste ser\xC3\xA1 feito [em cinco dias]; a migra\xC3\xA7\xC3\xA3o vai ser feita [em 5 dias]."},
        ReaderCase{"date ahead", "O m\xC3\xA9" "dico pediu pra eu voltar [em quinze dias] pra ver o resultado."},
        ReaderCase{"limit", "Fechado se n\xC3\xA3o houver resposta em 7 dias; se a restaura\xC3\xA7\xC3\xA3o n\xC3\xA3o terminar em dois dias; "
                            "N\xC3\xA3o se preocupe, chega [em 3 dias]."},

        ReaderCase{"gift", "Cantar \xC3\xA9 um dom. Esse \xC3\xA9 meu dom: dormir. Abre no [dom.] \xC3\xA0s 9h; o [Domingo] \xC3\xA9 o primeiro dia."},

        // Identifiers are one word.
        ReaderCase{"identifier", "connect to smtp.hostname.dom:587 failed"},
        ReaderCase{"identifier", "a vari\xC3\xA1vel tel_dom_fmt e sex2 e DIAS_SEG"},
        ReaderCase{"identifier", "rotacionados: app-2024-05-12-dom.log.gz"},
        ReaderCase{"identifier", "git checkout -b feature/relatorio-sexta; curl x.com/agenda?dia=qua; ./run.sh --dia=sexta; "
                                 "rm -rf /tmp/qua; Ticket DOM-1234; qua-db-01.interno; vou ter-lhe dito; "
                                 "[hoje]/[amanh\xC3\xA3], [ter]/[qui], dia 10/[sexta]"},
        ReaderCase{"identifier", "Mande para sabado@clube.com.br ou ana@sexta.net, siga @hoje; use --hoje. [Hoje] -- ou [amanh\xC3\xA3]."},
        ReaderCase{"identifier", "ldap.qua.intranet caiu; backup_dom.sh falhou [dom.]"},
        ReaderCase{"value", "dias = seg,ter,qua,qui,sex\n--dias-semana=seg,qua,sex\nDIA_BACKUP=domingo\n"
                            "(1 = [segunda] ... 7 = [domingo]); HTTP= [Hoje] T\xC3\xA1 Travando"},
        ReaderCase{"quoted", "o nome do dia \"ter\xC3\xA7" "a\" aparecia; aparece como \xE2\x80\x9Csexta-feira\xE2\x80\x9D; "
                             "dias = (\"dom\", \"qua\", \"s\xC3\xA1" "b\"); =ESCOLHER(A1;\"Hoje\";\"Amanh\xC3\xA3\"); "
                             "ele disse: \"[amanh\xC3\xA3]\". A \"[sexta-feira] maluca\" volta."},
        ReaderCase{"quoted", "A palavra \"hoje\" deve ser escrita em ingl\xC3\xAAs; o termo \xE2\x80\x9C" "amanh\xC3\xA3\xE2\x80\x9D tamb\xC3\xA9m."},

        // Capitals: as at a sentence start, in a title or in a notice.
        ReaderCase{"capitals", "[Hoje] tem jogo. [Amanh\xC3\xA3] tamb\xC3\xA9m."},
        ReaderCase{"capitals", "[Pr\xC3\xB3xima sexta] tem prova; [Pr\xC3\xB3xima Sexta] tamb\xC3\xA9m."},
        ReaderCase{"capitals", "[PR\xC3\x93XIMA SEXTA] N\xC3\x83O ABRIREMOS. [DAQUI 3 DIAS] VOLTAMOS."},
        ReaderCase{"capitals", "[Primeira Segunda de Mar\xC3\xA7o]: reuni\xC3\xA3o geral."},
        ReaderCase{"capitals", "A Quinta da Boa Vista est\xC3\xA1 linda."},
        ReaderCase{"name", "Ed. Quinta das Palmeiras; Residencial Quinta dos Ip\xC3\xAAs; QUINTA DA BOA VISTA - ENTRADA GRATUITA; "
                           "[QUINTA] DAS 9H \xC3\x80S 18H"},
        ReaderCase{"name", "Texto de Quarta Capa, por Domingo Stephan. [Domingo] Ana vem, na [Segunda] \xC3\x80s 9."},
        ReaderCase{"name", "Quinta Avenida Cal\xC3\xA7" "ados: liquida\xC3\xA7\xC3\xA3o. Sexta Avenida? N\xC3\xA3o. "
                           "Segunda Igreja Batista. [Quinta] Dia 20 tem show; [Sexta] tem show."},
        ReaderCase{"name", "Curso de Seg. do Trabalho e Dom. da Informa\xC3\xA7\xC3\xA3o; [Seg.] da pr\xC3\xB3xima semana, [seg.] de manh\xC3\xA3."},
        ReaderCase{"name", "O Sexta-Feira, aquele personagem do Robinson Cruso\xC3\xA9; o filme Sexta-Feira 13 estreou em 1980. Vamos maratonar na [sexta-feira] 13; [Sexta-Feira] 13 de setembro; entrevistas [Sexta-Feira], 9h."},
        ReaderCase{"name", "O Sr. Domingo Ferreira foi homenageado nessa [ter\xC3\xA7" "a]; a Dra. Quinta Lopes atende na [quinta]."},
        ReaderCase{"name", "A TV vai exibir o filme \xE2\x80\x9CSexta-Feira Muito Louca\xE2\x80\x9D na sess\xC3\xA3o da tarde."},
        ReaderCase{"function", "Sintaxe: HOJE() retorna a data; =DOMINGO(A1). Vou [hoje](se der) e [HOJE] (\xC3\xA0s 9)."},
        ReaderCase{"function", "AGORA  SEGUNDO  VALOR.TEMPO  HOJE  DIA.DA.SEMANA\n\n VALOR.TEMPO \n\n HOJE \n\n DIA.DA.SEMANA; ACESSE WWW.LOJA.COM.BR [HOJE]; VALOR.TEMPO [Hoje] DIA.DA.SEMANA"},
        ReaderCase{"mixed case", "hOJE e HoJe n\xC3\xA3o s\xC3\xA3o escritos assim."},

        // Outside the language.
        ReaderCase{"outside", "daqui a 3 dias, semana que vem, ontem, amanha sem acento"}));

// Every phrase reader mode finds is one that word mode finds in the text
// folded to lower case, at the same place.
TEST(ReaderScan, FindsOnlyWhatWordModeFindsInTheLowerCaseText) {
    // A text with lower case, capitalised and all-capital words, abbreviations and an identifier,
    // so that the two modes have reason to differ. The check goes one way only: word mode may find
    // more, because reader mode also judges the words around a phrase. What reader mode must not
    // leave out is held by the table of sentences.
    const std::string text =
        "Seg: Ana. Hoje em dia \xC3\xA9 HOJE; ter\xC3\xA7" "a-feira ou QUARTA-FEIRA, tel_dom e [dom.] 10h.\n"
        "PR\xC3\x93X. TER \xC3\xA0s 9, em 3 dias \xC3\xBAteis; Daqui 20 Dias.";
    // The folded copy is exactly as long as the text, and every byte keeps its place. Only for
    // that reason can the offsets found in the copy be compared with those found in the original.
    std::string folded(text.size(), '\0');
    scanning::letter_case::fold(text, folded.data());
    // Word mode is given the folded copy because capitals are not in the grammar. On the text as
    // written it would miss "HOJE" and the loop below would report a phrase that reader mode finds
    // rightly.
    const std::vector<PhraseMatch> words = scan(folded, Locale::PtBr, {.mode = ScanMode::WholeWords});
    // A match is looked up with its expression as well as its start and end, so a phrase found at
    // the right place but read as another day fails too. The failure message shows the text as
    // written, cut out with the same offsets.
    for (const PhraseMatch& m : scan(text, Locale::PtBr, reader))
        EXPECT_NE(std::find(words.begin(), words.end(), m), words.end()) << text.substr(m.start, m.end - m.start);
}

// Reader mode's scan of the whole text a folded piece at a time, with the
// first of the searches, pieces of `piece_size` bytes at first and runs
// shorter than `run_bound` after a cut.
std::vector<PhraseMatch> read_in_pieces(std::string_view text, std::size_t piece_size,
                                        std::size_t run_bound = scanning::cut_run_bound) {
    // Matches are gathered in the order in which the scan hands them over and are not sorted
    // afterwards, so the tests below also notice if cutting into pieces changes that order or
    // reports a phrase twice.
    std::vector<PhraseMatch> found;
    // Calls the scan loop directly and not through scan(), because the piece size and the run
    // bound can be set here. The range given is the entire text, from 0 to its size, so the
    // offsets need no shifting before they are compared with those of scan().
    scanning::scan_reading<locales::pt_br::Language>(
        text, 0, text.size(), text.size(), scanning::start_searches<locales::pt_br::Entry::prefixes>().front(), 64,
        [&](const PhraseMatch& match) {
            // The match is copied out, and the true returned after it lets the scan carry on. The
            // callers compare complete lists, so stopping early at any match would make them fail.
            found.push_back(match);
            return true;
        },
        piece_size, run_bound);
    return found;
}

// The scan reads a folded copy a piece at a time, and a piece that holds no
// byte to end it at grows. Whatever the pieces, it finds what it finds in the
// whole text: here with capitals (a Latin-1 one's two bytes may fall into two
// steps of a growing piece) and runs of phrases glued together, in which no
// piece can end.
TEST(ReaderScan, FindsTheSameInPiecesOfAnySize) {
    // Each round adds 148 bytes, so the finished text has 2960. It mixes ordinary places to end a
    // piece, such as line feeds, with phrases glued together without a blank, as in "hojeamanhã"
    // followed at once by "depois de amanhã". Repeating it moves the same words to other distances
    // from the piece ends.
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "HOJE, Amanh\xC3\xA3 e PR\xC3\x93XIMA SEXTA!\nhojeamanh\xC3\xA3" "depois de amanh\xC3\xA3"
                "daqui 3 diasem dez diaprimeira segunda de mar\xC3\xA7o esta sexta-feirapr\xC3\xB3xima ter. "
                "S\xC3\x81" "BADO.\n";
    // The yardstick is what scan() gives with its own settings. The test says that the pieces make
    // no difference; whether these phrases are the right ones is for the table of sentences to
    // say.
    const std::vector<PhraseMatch> whole = scan(text, Locale::PtBr, reader);
    // Two empty lists would be equal, so the comparison below means something only if there is
    // plenty to find. More than 100 matches in 20 rounds is more than five a round on average.
    // ASSERT stops the test here, as the comparisons after it would prove nothing.
    ASSERT_GT(whole.size(), 100u);
    // Sizes 1 and 2 make a piece grow before it can hold even a short phrase, and a size of 1 is
    // less than an accented capital's two bytes. 7 and 64 end within one 148-byte round, and 4096
    // takes in the whole 2960-byte text at once.
    for (const std::size_t piece_size : {1u, 2u, 7u, 64u, 4096u}) {
        EXPECT_EQ(read_in_pieces(text, piece_size), whole) << "pieces of " << piece_size << " bytes";
    }
}

// A line of phrases alone holds no byte to end a piece at, so the scan cuts
// it short of a piece's end, where no read that begins before the cut can
// reach that end: as long as the bytes after the cut hold no long run of
// blanks or digits, the runs a read may cross. Runs just shorter and just
// longer than the bound, and counts of many digits, stand on every side of
// the cuts that the piece sizes below make.
TEST(ReaderScan, CutsALineOfPhrasesOnlyWhereNoReadCrossesTheCut) {
    // Built without a single line feed, and with phrases that touch, so that long pieces have to
    // be cut within the line. Each round repeats the same phrases with blanks and digits one
    // longer than in the round before.
    std::string line;
    // The runs go from 1 to 70 so that they pass the largest bound tried below, 64, on both sides:
    // 63, 64 and 65 all occur. If a larger bound is added to that list, this limit has to grow
    // with it.
    for (std::size_t run = 1; run <= 70; ++run) {
        // Every third round uses tabs and the others use spaces, so both kinds of blank stand in
        // short runs and in long ones. The run of 63 is of tabs, those of 64 and 65 are of spaces.
        const std::string blanks(run, run % 3 == 0 ? '\t' : ' ');
        // The count is made long with leading zeros: the round for 3 writes 0007 and the one for
        // 70 writes 71 digits, yet the value stays 7. Other long digits would go past the largest
        // 64-bit number, which the grammar turns down, and there would be no long phrase left for
        // a cut to fall into.
        line += "pr\xC3\xB3xima" + blanks + "sexta" + blanks + "em" + blanks + std::string(run, '0') + "7" + blanks +
                "dias" + "hojePrimeira" + blanks + "Segunda" + blanks + "de" + blanks + "mar\xC3\xA7o " +
                "daqui 3 diasesta ter. depois de amanh\xC3\xA3 ";
    }
    // As in the test before, scan() with its own settings is the yardstick. It is worked out once,
    // since neither the piece size nor the run bound may change the answer.
    const std::vector<PhraseMatch> whole = scan(line, Locale::PtBr, reader);
    // Guards against a comparison of two nearly empty lists: if the phrases with long runs stopped
    // being found at all, the loops below could pass without a cut ever being put to the test.
    ASSERT_GT(whole.size(), 100u);
    // Grows by about half each time: 1, 2, 4, 7, 11, 17, 26, 40 and on to 3595, 19 sizes in all.
    // The uneven steps put the cuts at ever different places in the line. The added 1 is needed: 1
    // * 3 / 2 is 1 again in whole numbers, and the loop would never end.
    for (std::size_t piece_size = 1; piece_size <= 4096; piece_size = piece_size * 3 / 2 + 1) {
        // Small bounds make nearly every run in the line count as too long, while with 64 only the
        // rounds from 64 up do. The result has to be the same under each: the bound may change
        // where a piece is cut, but not what is found.
        for (const std::size_t run_bound : {1u, 2u, 3u, 8u, 64u}) {
            EXPECT_EQ(read_in_pieces(line, piece_size, run_bound), whole)
                << "pieces of " << piece_size << " bytes, runs shorter than " << run_bound;
        }
    }
}

// Each way of folding the processor runs makes exactly the capitals lower
// case, byte by byte as is_upper_byte tells them, given the byte before the
// text: on every pair of bytes, and on short texts of every length (the
// vector loops leave a tail) dense with capitals and Latin-1 leads.
TEST(LetterCase, EveryFoldLowersExactlyTheCapitals) {
    using namespace scanning::letter_case;
    using Fold = void (*)(std::string_view, char*, char);
    // The portable fold is listed by name beside the one the program calls, since that one may be
    // another on this machine and the portable loop would then go untested. The names appear in
    // the failure message and tell which fold went wrong.
    std::vector<std::pair<const char*, Fold>> folds = {{"portable", fold_portable}, {"chosen", fold}};
#if defined(QUANDORA_HAVE_AVX2)
    // Two separate conditions: the macro says that the function was built, the call says that this
    // processor can run it. Running AVX2 instructions on a processor without them ends the
    // program, so the test leaves that fold out there.
    if (scanning::cpu_has_avx2()) folds.push_back({"avx2", fold_avx2});
#endif
    // Holds one very long text and a hundred short ones. The long one covers the byte values, the
    // short ones the lengths, and both go through the same comparison below.
    std::vector<std::string> texts;
    std::string pairs;
    // Puts all 65536 pairs one after another, 131072 bytes in all. Whether a byte is a capital may
    // hang on the byte before it, so single bytes would not be enough. The bytes are added as
    // characters and not as a C string, which would end at the first zero byte.
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) pairs += {static_cast<char>(a), static_cast<char>(b)};
    texts.push_back(pairs);
    // Picked for the edges of the ranges: 'A' and 'Z' are the first and last ASCII capitals, '@'
    // and '[' the bytes just outside them, and 'a' is lower case already. The high bytes do the
    // same for two-byte letters, where what a byte means depends on the lead before it.
    constexpr std::string_view pieces[] = {"\xC3", "\x80", "\x97", "\x9E", "\x9F", "\xA0",
                                           "A",    "Z",    "@",    "[",    "a",    "\xC2"};
    // Starts at 0, so the empty text is covered. An AVX2 register holds 32 bytes, and lengths up
    // to 99 go past three of them and leave every possible remainder, so that both the vector
    // steps and the tail are used.
    for (std::size_t length = 0; length < 100; ++length) {
        std::string text;
        // Steps through the pieces seven at a time. As 7 and 12 have no common factor, all twelve
        // turn up before one repeats, and adding the length moves the start. For length 3 the
        // indexes are 3, 10 and 17 % 12 = 5.
        for (std::size_t i = 0; i < length; ++i) text += pieces[(i * 7 + length) % std::size(pieces)];
        // Each piece is one byte, so the text already has this length. The cut keeps it so if a
        // longer piece is ever added to the list, and the tail lengths above depend on that.
        texts.push_back(text.substr(0, length));
    }
    for (const std::string& text : texts) {
        // The first byte has nothing before it in the text itself, so its neighbour is passed in.
        // For length 1 the text is the single byte 0x80: after \xC3 it is the second half of a
        // letter, after a zero byte it belongs to nothing, and the folds must tell the two apart.
        for (const char before : {'\0', '\xC3'}) {
            // The rule looks back one byte. With the neighbour put in front, it can be asked about
            // the first byte too without reading outside the string.
            const std::string with_before = before + text;
            // Where char is signed, bytes from 0x80 up are negative and would fall outside any
            // range written with positive numbers, so the rule is given them as unsigned.
            const auto* p = reinterpret_cast<const unsigned char*>(with_before.data());
            std::string expected = text;
            // Byte i of the text is byte i + 1 of the string with the neighbour in front. The rule
            // reads that string, which is never changed, so lowering one byte cannot alter the
            // verdict on the next. Adding 0x20 serves both kinds of capital: 'A' goes from 0x41 to
            // 0x61, and the second byte of Ó from 0x93 to 0xB3.
            for (std::size_t i = 0; i < text.size(); ++i)
                if (is_upper_byte(p, i + 1)) expected[i] = static_cast<char>(expected[i] + 0x20);
            for (const auto& [name, fold_with] : folds) {
                // A fresh buffer for each fold, so that a byte one of them fails to write shows as
                // a zero and not as the right answer left behind by the fold before it.
                std::string out(text.size(), '\0');
                // The neighbour goes in as an argument and gets no byte of output: the buffer is
                // exactly as long as the text, and the first byte written is the text's first.
                fold_with(text, out.data(), before);
                // The neighbour is printed as a number because neither a zero byte nor a lone \xC3
                // is readable in a message. EXPECT lets the remaining folds and lengths run, which
                // shows whether only one fold, or only certain lengths, go wrong.
                EXPECT_EQ(out, expected) << name << ", " << text.size() << " bytes, before " << int(before);
            }
        }
    }
}

}  // namespace
}  // namespace quandora
