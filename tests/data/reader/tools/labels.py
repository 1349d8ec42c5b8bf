"""What every labelled text shares: turning decisions into labels and checking them
against the keyword hits, whatever the text came from."""

import re

import expr
import keywords

WHY = {
    "verb_ter": "ter the verb (to have)",
    "ordinal": "segunda/terça/quarta/quinta/sexta as an ordinal number",
    "hoje_em_dia": "hoje in 'hoje em dia' (nowadays)",
    "identifier": "part of a file name, host name, variable, URL, address or handle",
    "duration": "a length of time, not a day ('em dois dias' = within two days)",
    "noun_sense": "another word or sense: a name, a title, a unit, a foreign word, the word itself"
                  " talked about, 'o amanhã' (the future), 'daqui' = from here",
    "inside_word": "a piece of a longer word cut by a space or a lost letter ('car ter' for caráter)",
    "outside_language": "a date or time said in a way the phrase language does not hold",
}

ABBREVIATIONS = {"seg", "ter", "qua", "qui", "sex", "sab", "sáb", "dom"}


class LabelError(Exception):
    pass


def is_letter_at(text, i):
    return 0 <= i < len(text) and keywords._is_letter(text[i])


def label_phrase(text, char_start, char_end, offsets):
    """The label of a phrase span, after checking it is one whole phrase between word edges
    and that no longer phrase of the language around it begins and ends on word edges."""
    span = text[char_start:char_end]
    where = f"{span!r} at char {char_start}"
    if is_letter_at(text, char_start - 1) or is_letter_at(text, char_end):
        raise LabelError(f"{where}: not on word edges")
    try:
        form = expr.canonical(span)
    except RuntimeError:
        raise LabelError(f"{where}: not one phrase of the language once lower-cased")
    for longer_start, longer_end in _wider_spans(text, char_start, char_end):
        try:
            expr.canonical(text[longer_start:longer_end])
        except RuntimeError:
            continue
        raise LabelError(f"{where}: the longer phrase {text[longer_start:longer_end]!r} reads too")
    return {"start": offsets(char_start), "end": offsets(char_end), "text": span, "expr": form}


def _wider_spans(text, start, end, reach=40):
    """Spans from a word start to a word end that hold [start, end), on one line, reaching
    at most `reach` characters further on either side."""
    starts = [s for s in range(max(0, start - reach), start + 1)
              if is_letter_at(text, s) and not is_letter_at(text, s - 1)]
    ends = [e for e in range(end, min(len(text), end + reach) + 1)
            if not is_letter_at(text, e) and (is_letter_at(text, e - 1) or text[e - 1] == ".")]
    for s in starts:
        for e in ends:
            if (s, e) != (start, end) and "\n" not in text[s:e]:
                yield s, e


def label_reject(text, char_start, char_end, why, offsets):
    if why not in WHY:
        raise LabelError(f"unknown reason {why!r} for {text[char_start:char_end]!r}")
    return {"start": offsets(char_start), "end": offsets(char_end),
            "text": text[char_start:char_end], "why": why}


def check_cover(text, phrases, rejects, offsets):
    """Every hit decided exactly once; every decision rests on a hit."""
    problems = []
    found = keywords.hits(text, offsets)
    used_phrases = set()
    reject_at = {(r["start"], r["end"]): r for r in rejects}
    used_rejects = set()
    for h in found:
        owners = [i for i, p in enumerate(phrases) if p["start"] <= h.start and h.end <= p["end"]]
        rejected = (h.start, h.end) in reject_at
        if rejected and owners:
            problems.append(f"hit {h.text!r} at byte {h.start}: both phrase and reject")
        elif rejected:
            used_rejects.add((h.start, h.end))
        elif owners:
            used_phrases.update(owners)
        else:
            problems.append(f"undecided hit {h.text!r} at byte {h.start}: {keywords.context(text, h, 40)}")
    for i, p in enumerate(phrases):
        if i not in used_phrases:
            problems.append(f"phrase {p['text']!r} at byte {p['start']} holds no hit")
    for key, r in reject_at.items():
        if key not in used_rejects:
            problems.append(f"reject {r['text']!r} at byte {r['start']} is not a hit")
    return problems


def head_words(text_of_span):
    """The keyword hits inside a phrase span (lower-cased), for tags and counts."""
    return [h.word for h in keywords.hits(text_of_span)]
