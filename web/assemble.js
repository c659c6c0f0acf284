// "Build a patch voice by voice": a base patch, a library of files, and a
// choice of voice and name for each program. The module builds the patch
// from the recipe the page writes, as talvex-bank assemble --recipe does,
// and both are offered.
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);
  let BANK = 0;  // programs a bank holds, from the core

  let page = null;
  let base = null;              // { name, bytes, voices, patch, refusal }
  const library = new Map();    // name -> { name, bytes, voices, refusal }
  const voices = new Map();     // reference -> { reference, name, bytes }
  let choices = [];             // by program: a reference, or '' for the base's voice (or none)
  let names = [];               // by program: a new name, or ''
  let upper = false;            // programs 48-95 shown
  let notice = [];              // said once, before the next outcome

  // --- the module ---------------------------------------------------------

  const encoded = (text) => new TextEncoder().encode(`${text}\0`);

  function removeFromModule(name) {
    page.core.withBytes([encoded(name)], ([n]) => page.core.m._talvex_library_remove(n));
  }

  // { recipe, changes, patchText, baseNote, patch } or { recipe, refusal }.
  function assemble(settings) {
    const core = page.core;
    const m = core.m;
    core.withBytes([encoded(base ? base.name : '')], ([b]) => m._talvex_assemble_begin(b));
    for (const { program, source, name } of settings) {
      const texts = [encoded(source), ...(name === null ? [] : [encoded(name)])];
      core.withBytes(texts, ([s, n]) => m._talvex_assemble_set(program, s, name === null ? 0 : n));
    }
    const ok = m._talvex_assemble_finish();
    const outcome = JSON.parse(core.text());
    if (ok) { m._talvex_assembled(); outcome.patch = core.result(); }
    return outcome;
  }

  // --- what the table shows -----------------------------------------------

  const programCount = () => (upper || (base && base.voices.length > BANK) ? 2 * BANK : BANK);
  const baseVoice = (p) => (base && base.patch && base.voices[p] && voices.get(base.voices[p].reference)) || null;
  const voiceText = (v) => `${v.reference} "${v.name}"`;

  function current(p) {
    return choices[p] ? voices.get(choices[p]) : baseVoice(p);
  }

  // One list of every library voice, cloned into each row's choice.
  let template = null;
  function buildTemplate() {
    template = document.createElement('select');
    template.append(new Option('', ''));
    for (const file of [base, ...library.values()]) {
      if (!file || !file.voices.length) continue;
      const group = document.createElement('optgroup');
      group.label = file.name;
      for (const v of file.voices) group.append(new Option(voiceText(v) + (v.empty ? ' (empty)' : ''), v.reference));
      template.append(group);
    }
  }

  function playCell(p) {
    const v = current(p);
    const cell = document.createElement('td');
    if (v && window.talvexAudition) cell.append(window.talvexAudition.button(v));
    return cell;
  }

  function markRow(row, p) {
    const changed = Boolean(choices[p] || names[p]);
    row.dataset.changed = String(changed);
    row.querySelector('.mark').textContent = changed ? 'changed' : '';
  }

  function buildRow(p) {
    const { el } = page;
    const select = template.cloneNode(true);
    select.id = `assemble-program-${p}`;
    select.setAttribute('aria-label', `Voice for program ${p}`);
    const own = baseVoice(p);
    select.options[0].text = own ? `${voiceText(own)} (base)` : '(no voice)';
    select.value = choices[p] || '';
    const name = el('input', {
      type: 'text', id: `assemble-name-${p}`, maxlength: '7', size: '7', autocomplete: 'off', spellcheck: 'false',
      'aria-label': `New name for program ${p}`,
    });
    name.value = names[p] || '';
    const row = el('tr', { 'data-program': String(p) },
      el('th', { scope: 'row' }, String(p), el('span', { class: 'mark' })),
      el('td', {}, select), el('td', {}, name), playCell(p));
    const refreshName = () => { name.placeholder = (current(p) || { name: '' }).name.trim(); };
    refreshName();
    select.addEventListener('change', () => {
      choices[p] = select.value;
      if (p >= BANK && select.value) upper = true;
      refreshName();
      row.replaceChild(playCell(p), row.lastChild);
      markRow(row, p);
      update();
    });
    name.addEventListener('change', () => { names[p] = name.value; markRow(row, p); update(); });
    markRow(row, p);
    return row;
  }

  function buildTable() {
    buildTemplate();
    const count = programCount();
    const rows = [];
    for (let p = 0; p < count; ++p) rows.push(buildRow(p));
    $('assemble-rows').replaceChildren(...rows);
    $('assemble-caption').textContent = `Programs 0-${count - 1}: choose a voice for a program, or give it a new name`;
    $('assemble-more').hidden = count > BANK;
    update();
  }

  // --- the patch ----------------------------------------------------------

  function settings() {
    const out = [];
    for (let p = 0; p < programCount(); ++p) {
      const name = names[p] ? names[p] : null;
      if (choices[p]) out.push({ program: p, source: choices[p], name });
      else if (name !== null) {
        // A new name for the base's own voice: the recipe sets it from the base.
        const own = baseVoice(p);
        if (!own) throw new Error(`program ${p} has no voice to rename: choose one first`);
        out.push({ program: p, source: own.reference, name });
      }
    }
    return out;
  }

  function say(...lines) {
    lines = [...notice, ...lines];
    notice = [];
    $('assemble-message').replaceChildren(...lines.map((line) =>
      (typeof line === 'string' ? page.el('p', { text: line }) : line)));
  }

  function update() {
    const recipeLink = $('assemble-recipe');
    const patchLink = $('assemble-download');
    let chosen;
    try {
      chosen = settings();
    } catch (error) {
      page.withdrawDownload(patchLink);
      page.withdrawDownload(recipeLink);
      say(error.message);
      return;
    }
    if (!base && !chosen.length) {
      page.withdrawDownload(patchLink);
      page.withdrawDownload(recipeLink);
      say('Choose a base patch, or choose a voice for every program.');
      return;
    }
    const outcome = assemble(chosen);
    $('slot-assemble-base').dataset.state = base ? (base.patch ? 'accepted' : 'refused') : 'empty';
    if (outcome.refusal) {
      page.withdrawDownload(patchLink);
      page.withdrawDownload(recipeLink);
      say(page.el('p', { class: 'talvex refused', text: outcome.refusal }));
      return;
    }
    page.offerDownload(patchLink, outcome.patch);
    page.offerDownload(recipeLink, new TextEncoder().encode(outcome.recipe));
    const changes = outcome.changes.length
      ? page.el('ul', { class: 'talvex' }, ...outcome.changes.map((line) => page.el('li', { text: line })))
      : 'No program changes.';
    say(`PATCH.002 is ready: ${outcome.patchText}.`, ...(outcome.baseNote ? [`${base.name}: ${outcome.baseNote}`] : []),
      changes);
  }

  // --- the files ----------------------------------------------------------

  function noteFile(entry) {
    for (const v of entry.voices) voices.set(v.reference, { reference: v.reference, name: v.name, bytes: entry.bytes });
  }

  function rebuildVoices() {
    voices.clear();
    for (const file of [base, ...library.values()]) if (file) noteFile(file);
  }

  async function read(file) {
    const bytes = await page.readFile(file);
    if (!bytes) return { name: file.name, bytes: new Uint8Array(0), voices: [], refusal: 'could not be read' };
    const core = page.core;
    const facts = core.withBytes([encoded(file.name), bytes], ([n, p]) => {
      core.m._talvex_library_add(n, p, bytes.length, file.size);
      return JSON.parse(core.text());
    });
    return { name: file.name, bytes, voices: facts.voices || [], patch: Boolean(facts.patch), refusal: facts.refusal };
  }

  // Choices of voices that are gone with their file.
  function forgetMissing() {
    choices = choices.map((c) => (c && voices.has(c) ? c : ''));
  }

  async function chooseBase(file) {
    if (base) removeFromModule(base.name);
    base = null;
    if (file) {
      // One folder holds the recipe's files: one file of each name.
      if (library.delete(file.name)) notice = [`${file.name} is the base now, no longer a library file of its own.`];
      base = await read(file);
      const what = base.refusal ? base.refusal : base.patch ? `a patch of ${base.voices.length} programs` : 'not a patch';
      $('assemble-base-facts').textContent = `${base.name}: ${what}`;
    } else {
      $('assemble-base-facts').textContent = '';
    }
    upper = false;
    rebuildVoices();
    forgetMissing();
    renderFiles();
    buildTable();
  }

  async function addLibrary(files) {
    const skipped = [];
    for (const file of files) {
      if (base && file.name === base.name) { skipped.push(file.name); continue; }
      library.set(file.name, await read(file));
    }
    if (skipped.length)
      notice = [`${skipped.join(', ')}: the base has this name, and the files of a recipe share one folder; rename the file to add it.`];
    rebuildVoices();
    forgetMissing();
    renderFiles();
    buildTable();
  }

  function removeLibrary(name) {
    library.delete(name);
    removeFromModule(name);
    rebuildVoices();
    forgetMissing();
    renderFiles();
    buildTable();
    $('assemble-library').focus();
  }

  function renderFiles() {
    const { el } = page;
    $('assemble-files').replaceChildren(...[...library.values()].map((f) => {
      const remove = el('button', { type: 'button', class: 'small', 'aria-label': `Remove ${f.name} from the library` }, 'Remove');
      remove.addEventListener('click', () => removeLibrary(f.name));
      const what = f.refusal ? f.refusal : `${f.voices.length} voice${f.voices.length === 1 ? '' : 's'}`;
      return el('li', {}, el('span', { class: 'file', text: `${f.name}: ${what}` }), ' ', remove);
    }));
  }

  // --- wiring -------------------------------------------------------------

  const guarded = (work) => (...args) => Promise.resolve().then(() => work(...args)).catch((error) => {
    say(`This could not be done: ${error && error.message ? error.message : error}`);
  });

  function start() {
    if (page) return;
    page = window.talvexPage;
    BANK = page.core.m._talvex_voices_per_bank();
    const baseInput = $('assemble-base');
    const libraryInput = $('assemble-library');
    baseInput.addEventListener('change', guarded(() => chooseBase(baseInput.files[0] || null)));
    libraryInput.addEventListener('change', guarded(async () => {
      await addLibrary([...libraryInput.files]);
      libraryInput.value = '';  // the next choice adds more
    }));
    $('assemble-more').addEventListener('click', () => {
      upper = true;
      buildTable();
      $(`assemble-program-${BANK}`).focus();
    });
    buildTable();
    if (baseInput.files.length) guarded(chooseBase)(baseInput.files[0]);
    if (libraryInput.files.length) guarded(addLibrary)([...libraryInput.files]);
  }

  if (window.talvexPage) start();
  else document.addEventListener('talvex-ready', start);
})();
