// The level editor (editor.html): the level as the files of assets/levels hold it is the document;
// this page draws its stages in the look of the game's board and edits them, and asks the game's own
// code, in two Web Workers (editor-worker.js), everything the rules decide: one worker validates and
// searches the stage on screen (stopped and started afresh when the board changes under a search),
// the other reads, exports and plays. The work is kept in localStorage.
//
// For tests and tools it offers window.mergewayEditor:
//   load(levelJson)   imports a level (text or object) as the file picker does; resolves
//                     {ok: true} or {ok: false, error} (the reader's line; the board is kept)
//   level()           resolves the level as it would be exported (an object; {error} if it cannot be)
//   exportText()      resolves the exported file's text
//   state()           {busy, levelType, messages, minSwipes, solution, deadShare, randomWin,
//                     optimalFirstMoves, solvable, limitReached, stopped, progress, error,
//                     storedSolutionWins, stage, stages, size, entities, play} for the stage on
//                     screen; busy until its search has ended. play: {swipes, won, blocks: [[x, y, v]]}
//                     while the board is played, else null
//   cellCenter(x, y)  the page coordinates of a cell's centre (x to the right, y upwards)
//   stop()            stops the search, as the Stop button does
'use strict';
(function () {
  const WORK_ITEM = 'mergeway-editor/work';
  // The level the game page opens as a practice run (index.html?level=editor, web/page.js).
  const PRACTICE_ITEM = 'mergeway-editor/practice';
  const MAX_SIDE = 64;
  const LONG_PRESS_MS = 550;
  const SEARCH_DELAY_MS = 200;

  // Every kind a stage may hold; offBoard ones stand on no cell and belong to the whole stage.
  const KINDS = [
    {type: 'Block', label: 'Block', value: 1},
    {type: 'Wall', label: 'Wall'},
    {type: 'MovingWall', label: 'Moving wall'},
    {type: 'Magnet', label: 'Magnet'},
    {type: 'Key', label: 'Key'},
    {type: 'Lock', label: 'Lock'},
    {type: 'MathGate', label: 'Gate', value: 1},
    {type: 'BossSticky', label: 'Sticky boss'},
    {type: 'BossSleepy', label: 'Sleepy boss'},
    {type: 'BossMergeTarget', label: 'Merge target', value: 4, offBoard: true},
    {type: 'BossPaint', label: 'Paint boss', offBoard: true},
  ];
  const kindOf = (type) => KINDS.find((kind) => kind.type === type) || {type, label: type};
  const DIFFICULTIES = ['Easy', 'Medium', 'Hard', 'Satisfy'];
  const LEVEL_KINDS = ['Default', 'Magnet', 'MovingWall', 'Lock', 'MathGate', 'BossMergeTarget',
                       'BossPaint', 'BossSticky', 'BossSleepy', 'Super'];
  const DIRECTIONS = {ArrowUp: 'Up', ArrowRight: 'Right', ArrowDown: 'Down', ArrowLeft: 'Left'};

  // The game's main theme (editor-theme.json, a copy of the theme's file): block colours by value,
  // the platform, the floor, obstacles and the block label.
  const look = {
    blocks: ['#FFD6A5', '#FDFFB6', '#C8FCBD', '#9BF6FF', '#A0C4FF', '#ABA1E7', '#FFC6FF', '#FFADAD'],
    platform: '#F2E3CE', floor: '#FFF6E9', obstacle: '#4E4380', ink: '#2B2A33', accent: '#F3722C',
  };

  const $ = (id) => document.getElementById(id);
  const canvas = $('board');
  const context = canvas.getContext('2d');
  const search = new EditorWorker();
  const player = new EditorWorker();

  // The document.
  let level = null;
  let name = 'Level_New';
  let stageIndex = 0;
  let selected = KINDS[0];
  const values = Object.fromEntries(KINDS.filter((k) => 'value' in k).map((k) => [k.type, k.value]));

  const answers = {};
  let searchGeneration = 0;
  let searchTimer = null;
  let pendingSearch = false;
  let storedChecks = 0;  // plays of stored solutions under way
  // While the board is played: the swipes so far ("Up"... and "undo") and the worker's board.
  let play = null;
  let playGeneration = 0;

  function newStage(width, height) {
    return {size: {x: width, y: height}, entities: [], difficulty: 'Easy'};
  }

  function newLevel() {
    return {hashCode: 0, levelType: 'Default', useInRandom: false, difficulty: 'Easy', stages: [newStage(4, 4)]};
  }

  const stage = () => level.stages[stageIndex];
  const onCell = (entity) => !kindOf(entity.type).offBoard;
  // A stage's entities; the member is optional in the files, and made only when a piece is placed.
  const entities = () => stage().entities || [];
  const editedEntities = () => (stage().entities ||= []);
  const pieceAt = (x, y) => entities().find((e) => onCell(e) && e.position.x === x && e.position.y === y);

  // ---- Saving ----

  function save() {
    try {
      localStorage.setItem(WORK_ITEM, JSON.stringify({name, level, stage: stageIndex}));
    } catch (error) {
      showError(`The work cannot be kept in this browser's storage: ${error.message}`);
    }
  }

  function restore() {
    try {
      const saved = JSON.parse(localStorage.getItem(WORK_ITEM));
      if (saved && saved.level && Array.isArray(saved.level.stages) && saved.level.stages.length > 0) {
        level = saved.level;
        name = saved.name || name;
        stageIndex = Math.min(Math.max(0, saved.stage | 0), level.stages.length - 1);
        return;
      }
    } catch (error) {
      // A damaged copy: start afresh.
    }
    level = newLevel();
  }

  function showError(message) {
    $('error').textContent = message;
    $('error').hidden = !message;
  }

  // ---- Answers ----

  function clearAnswers() {
    Object.assign(answers, {
      busy: true, levelType: null, messages: [], minSwipes: null, solution: null, deadShare: null,
      randomWin: null, optimalFirstMoves: null, solvable: null, limitReached: false, stopped: false,
      progress: null, error: null, storedSolutionWins: null, measures: null,
    });
  }

  // The board changed: its answers are stale; a new search starts once the edits pause.
  function changed() {
    save();
    stopPlay();
    clearAnswers();
    pendingSearch = true;
    clearTimeout(searchTimer);
    searchTimer = setTimeout(runSearch, SEARCH_DELAY_MS);
    render();
  }

  async function runSearch() {
    pendingSearch = false;
    const generation = ++searchGeneration;
    if (search.busy)
      search.stop();
    const current = JSON.parse(JSON.stringify(stage()));
    checkStoredSolution(current, generation);
    const checked = await search.request('validate', {stage: current, name: `${name}/${stageIndex}`});
    if (generation !== searchGeneration)
      return;
    answers.messages = checked.messages || [];
    if (checked.removed > 0)
      answers.messages.push(`${checked.removed} entities beyond the board are dropped on export`);
    if (checked.error) {
      answers.error = checked.error;
      answers.stopped = !!checked.stopped;
      answers.busy = false;
      renderAnswers();
      return;
    }
    answers.levelType = checked.levelType;
    renderAnswers();
    const solved = await search.request('solve', {stage: current}, (progress) => {
      if (generation === searchGeneration) {
        answers.progress = progress;
        renderAnswers();
      }
    });
    if (generation !== searchGeneration)
      return;
    answers.busy = false;
    if (solved.stopped) {
      answers.stopped = true;
    } else if (solved.error) {
      answers.error = solved.error;
    } else {
      answers.solvable = solved.solvable;
      answers.limitReached = solved.limitReached;
      answers.minSwipes = solved.solvable ? solved.minSwipes : null;
      answers.solution = solved.solvable ? solved.solution : null;
      answers.deadShare = solved.deadShare ?? null;
      answers.randomWin = solved.randomWin ?? null;
      answers.optimalFirstMoves = solved.optimalFirstMoves ?? null;
      answers.measures = solved;
    }
    renderAnswers();
  }

  // Whether the stage's stored solution ("solution") wins the board as it stands, played by the game.
  async function checkStoredSolution(current, generation) {
    if (!Array.isArray(current.solution))
      return;
    ++storedChecks;
    const board = await player.request('simulate', {stage: current, swipes: current.solution});
    --storedChecks;
    if (generation === searchGeneration)
      answers.storedSolutionWins = !board.error && board.won;
    renderAnswers();
  }

  function stopSearch() {
    clearTimeout(searchTimer);
    if (pendingSearch) {
      pendingSearch = false;
      answers.busy = false;
      answers.stopped = true;
    }
    if (search.busy)
      search.stop();
    renderAnswers();
  }

  // ---- Playing ----

  function stopPlay() {
    play = null;
    ++playGeneration;
    $('play').setAttribute('aria-pressed', 'false');
  }

  function startPlay() {
    play = {swipes: [], board: null, step: 0};
    $('play').setAttribute('aria-pressed', 'true');
    simulate();
  }

  async function simulate() {
    const generation = ++playGeneration;
    const board = await player.request('simulate', {stage: stage(), swipes: play.swipes});
    if (generation !== playGeneration || !play)
      return;
    play.board = board;
    render();
  }

  function swipe(direction) {
    if (!play)
      startPlay();
    if (play.board && play.board.won)
      return;
    play.swipes.push(direction);
    simulate();
  }

  function undo() {
    if (!play)
      return;
    play.swipes.push('undo');
    simulate();
  }

  // One more swipe of the shortest solution, from the start.
  function stepSolution() {
    if (!answers.solution)
      return;
    if (!play || play.step === undefined || play.step >= answers.solution.length)
      startPlay();
    play.step = (play.step || 0) + 1;
    play.swipes = answers.solution.slice(0, play.step);
    simulate();
  }

  function playState() {
    if (!play || !play.board || play.board.error)
      return play ? {swipes: play.swipes.slice(), won: false, blocks: [], error: play.board && play.board.error} : null;
    const blocks = play.board.entities.filter((e) => e.type === 'Block')
      .map((e) => [e.position[0], e.position[1], e.value]).sort((a, b) => a[0] - b[0] || a[1] - b[1]);
    return {swipes: play.swipes.slice(), won: play.board.won, blocks};
  }

  // ---- Drawing ----

  function geometry() {
    const {x: width, y: height} = stage().size;
    const cell = Math.min(canvas.width / (width + 0.6), canvas.height / (height + 0.6));
    return {
      width, height, cell,
      left: (canvas.width - cell * width) / 2,
      top: (canvas.height - cell * height) / 2,
    };
  }

  function roundedRect(ctx, x, y, w, h, r) {
    ctx.beginPath();
    ctx.roundRect(x, y, w, h, r);
  }

  const blockColour = (value) => look.blocks[Math.max(0, (value - 1) % look.blocks.length)];

  // One piece in the square of side s whose top left is (x, y).
  function drawPiece(ctx, type, value, x, y, s) {
    const inset = s * 0.07;
    const cx = x + s / 2, cy = y + s / 2;
    ctx.save();
    ctx.lineWidth = Math.max(1, s * 0.06);
    switch (type) {
      case 'Block':
        roundedRect(ctx, x + inset, y + inset, s - 2 * inset, s - 2 * inset, s * 0.18);
        ctx.fillStyle = blockColour(value);
        ctx.fill();
        ctx.fillStyle = look.ink;
        ctx.font = `bold ${Math.round(s * (String(value).length > 2 ? 0.3 : 0.42))}px "DejaVu Sans", sans-serif`;
        ctx.textAlign = 'center';
        ctx.textBaseline = 'middle';
        ctx.fillText(String(value), cx, cy + s * 0.02);
        break;
      case 'Wall':
      case 'MovingWall':
        roundedRect(ctx, x + inset, y + inset, s - 2 * inset, s - 2 * inset, s * 0.12);
        ctx.fillStyle = look.obstacle;
        ctx.fill();
        if (type === 'MovingWall') {
          // A double arrow: it moves.
          ctx.strokeStyle = look.floor;
          ctx.beginPath();
          ctx.moveTo(x + s * 0.25, cy); ctx.lineTo(x + s * 0.75, cy);
          for (const side of [-1, 1]) {
            const tip = cx + side * s * 0.25;
            ctx.moveTo(tip - side * s * 0.12, cy - s * 0.12); ctx.lineTo(tip, cy); ctx.lineTo(tip - side * s * 0.12, cy + s * 0.12);
          }
          ctx.stroke();
        }
        break;
      case 'Magnet':
        ctx.lineWidth = s * 0.16;
        ctx.strokeStyle = '#C44536';
        ctx.beginPath();
        ctx.arc(cx, cy, s * 0.24, 0, Math.PI);
        ctx.moveTo(cx - s * 0.24, cy); ctx.lineTo(cx - s * 0.24, cy - s * 0.2);
        ctx.moveTo(cx + s * 0.24, cy); ctx.lineTo(cx + s * 0.24, cy - s * 0.2);
        ctx.stroke();
        ctx.fillStyle = look.obstacle;
        ctx.fillRect(cx - s * 0.32, cy - s * 0.32, s * 0.16, s * 0.12);
        ctx.fillRect(cx + s * 0.16, cy - s * 0.32, s * 0.16, s * 0.12);
        break;
      case 'Key':
        ctx.strokeStyle = '#F8961E';
        ctx.lineWidth = s * 0.09;
        ctx.beginPath();
        ctx.arc(cx - s * 0.15, cy, s * 0.13, 0, 2 * Math.PI);
        ctx.moveTo(cx - s * 0.02, cy); ctx.lineTo(cx + s * 0.3, cy);
        ctx.moveTo(cx + s * 0.22, cy); ctx.lineTo(cx + s * 0.22, cy + s * 0.12);
        ctx.moveTo(cx + s * 0.12, cy); ctx.lineTo(cx + s * 0.12, cy + s * 0.09);
        ctx.stroke();
        break;
      case 'Lock':
        ctx.strokeStyle = look.obstacle;
        ctx.lineWidth = s * 0.08;
        ctx.beginPath();
        ctx.arc(cx, cy - s * 0.08, s * 0.14, Math.PI, 0);
        ctx.stroke();
        roundedRect(ctx, cx - s * 0.24, cy - s * 0.08, s * 0.48, s * 0.34, s * 0.06);
        ctx.fillStyle = look.obstacle;
        ctx.fill();
        ctx.fillStyle = '#F8961E';
        ctx.beginPath();
        ctx.arc(cx, cy + s * 0.06, s * 0.05, 0, 2 * Math.PI);
        ctx.fill();
        break;
      case 'MathGate':
        ctx.strokeStyle = look.accent;
        ctx.lineWidth = s * 0.08;
        roundedRect(ctx, x + s * 0.14, y + s * 0.14, s * 0.72, s * 0.72, s * 0.36);
        ctx.stroke();
        ctx.fillStyle = look.accent;
        ctx.font = `bold ${Math.round(s * 0.34)}px "DejaVu Sans", sans-serif`;
        ctx.textAlign = 'center';
        ctx.textBaseline = 'middle';
        ctx.fillText(`${value >= 0 ? '+' : ''}${value}`, cx, cy + s * 0.02);
        break;
      default: {
        // The bosses: a round figure with eyes (closed for the sleepy one).
        const colours = {BossSticky: '#43AA8B', BossSleepy: '#ABA1E7', BossMergeTarget: '#F3722C', BossPaint: '#F9C74F'};
        ctx.fillStyle = colours[type] || look.obstacle;
        ctx.beginPath();
        ctx.arc(cx, cy, s * 0.38, 0, 2 * Math.PI);
        ctx.fill();
        ctx.strokeStyle = ctx.fillStyle = look.ink;
        for (const side of [-1, 1]) {
          ctx.beginPath();
          if (type === 'BossSleepy') {
            ctx.arc(cx + side * s * 0.13, cy - s * 0.05, s * 0.06, 0, Math.PI);
            ctx.stroke();
          } else {
            ctx.arc(cx + side * s * 0.13, cy - s * 0.05, s * 0.05, 0, 2 * Math.PI);
            ctx.fill();
          }
        }
        if (type === 'BossMergeTarget') {
          ctx.font = `bold ${Math.round(s * 0.26)}px "DejaVu Sans", sans-serif`;
          ctx.textAlign = 'center';
          ctx.textBaseline = 'middle';
          ctx.fillText(String(value), cx, cy + s * 0.2);
        }
      }
    }
    ctx.restore();
  }

  // The board's pieces: the stage being edited, or the worker's board while it is played.
  function piecesOnScreen() {
    if (play && play.board && !play.board.error)
      return play.board.entities.filter((e) => onCell(e))
        .map((e) => ({type: e.type, x: e.position[0], y: e.position[1], value: e.value}));
    return entities().filter(onCell).map((e) => ({type: e.type, x: e.position.x, y: e.position.y, value: e.extraValue ?? 0}));
  }

  let drag = null;  // {from: {x, y}, to: {x, y}} while a piece is dragged

  function drawBoard() {
    const ratio = window.devicePixelRatio || 1;
    const {x: width, y: height} = stage().size;
    canvas.style.aspectRatio = `${width + 0.6} / ${height + 0.6}`;
    const shown = canvas.getBoundingClientRect();
    canvas.width = Math.max(1, Math.round(shown.width * ratio));
    canvas.height = Math.max(1, Math.round(shown.height * ratio));
    const g = geometry();
    context.fillStyle = look.floor;
    context.fillRect(0, 0, canvas.width, canvas.height);
    roundedRect(context, g.left - g.cell * 0.15, g.top - g.cell * 0.15, g.cell * (g.width + 0.3), g.cell * (g.height + 0.3), g.cell * 0.3);
    context.fillStyle = look.platform;
    context.fill();
    // The cells, faintly.
    context.fillStyle = 'rgba(0, 0, 0, 0.035)';
    for (let y = 0; y < g.height; ++y)
      for (let x = 0; x < g.width; ++x)
        if ((x + y) % 2 === 0)
          context.fillRect(g.left + x * g.cell, g.top + (g.height - 1 - y) * g.cell, g.cell, g.cell);
    for (const piece of piecesOnScreen()) {
      if (piece.x < 0 || piece.y < 0 || piece.x >= g.width || piece.y >= g.height)
        continue;
      const dragged = drag && drag.from.x === piece.x && drag.from.y === piece.y;
      context.globalAlpha = dragged ? 0.35 : 1;
      drawPiece(context, piece.type, piece.value, g.left + piece.x * g.cell, g.top + (g.height - 1 - piece.y) * g.cell, g.cell);
    }
    context.globalAlpha = 1;
    if (drag && drag.to) {
      const piece = pieceAt(drag.from.x, drag.from.y);
      if (piece)
        drawPiece(context, piece.type, piece.extraValue ?? 0, g.left + drag.to.x * g.cell, g.top + (g.height - 1 - drag.to.y) * g.cell, g.cell);
    }
  }

  function cellAt(clientX, clientY) {
    const box = canvas.getBoundingClientRect();
    const ratio = canvas.width / box.width;
    const g = geometry();
    const col = Math.floor(((clientX - box.left) * ratio - g.left) / g.cell);
    const row = Math.floor(((clientY - box.top) * ratio - g.top) / g.cell);
    if (col < 0 || row < 0 || col >= g.width || row >= g.height)
      return null;
    return {x: col, y: g.height - 1 - row};
  }

  function cellCenter(x, y) {
    const box = canvas.getBoundingClientRect();
    const ratio = canvas.width / box.width;
    const g = geometry();
    return {
      x: box.left + (g.left + (x + 0.5) * g.cell) / ratio,
      y: box.top + (g.top + (g.height - 1 - y + 0.5) * g.cell) / ratio,
    };
  }

  function renderStages() {
    const tabs = $('stages');
    tabs.replaceChildren();
    level.stages.forEach((_, index) => {
      const tab = document.createElement('button');
      tab.type = 'button';
      tab.textContent = `Stage ${index + 1}`;
      tab.setAttribute('role', 'tab');
      tab.setAttribute('aria-selected', String(index === stageIndex));
      tab.classList.toggle('selected', index === stageIndex);
      tab.onclick = () => { stageIndex = index; changed(); };
      tabs.appendChild(tab);
    });
    const add = document.createElement('button');
    add.type = 'button';
    add.textContent = '+';
    add.title = 'Add a stage';
    add.onclick = () => {
      level.stages.push(newStage(stage().size.x, stage().size.y));
      stageIndex = level.stages.length - 1;
      changed();
    };
    tabs.appendChild(add);
    if (level.stages.length > 1) {
      const remove = document.createElement('button');
      remove.type = 'button';
      remove.textContent = '−';
      remove.title = 'Remove this stage';
      remove.onclick = () => {
        level.stages.splice(stageIndex, 1);
        stageIndex = Math.min(stageIndex, level.stages.length - 1);
        changed();
      };
      tabs.appendChild(remove);
    }
  }

  function renderPalette() {
    const palette = $('palette');
    palette.replaceChildren();
    for (const kind of KINDS) {
      const button = document.createElement('button');
      button.type = 'button';
      button.dataset.type = kind.type;
      button.setAttribute('role', 'radio');
      button.setAttribute('aria-checked', String(kind === selected));
      button.classList.toggle('selected', kind === selected);
      const icon = document.createElement('canvas');
      icon.width = icon.height = 44;
      drawPiece(icon.getContext('2d'), kind.type, values[kind.type] ?? 0, 0, 0, 44);
      button.append(icon, kind.label);
      button.onclick = () => {
        selected = kind;
        renderPalette();
      };
      palette.appendChild(button);
    }
    const value = $('value');
    value.disabled = !('value' in selected);
    if (!value.disabled)
      value.value = values[selected.type];
  }

  function renderBosses() {
    const bosses = $('bosses');
    bosses.replaceChildren();
    for (const entity of entities().filter((e) => !onCell(e))) {
      const badge = document.createElement('span');
      badge.className = 'boss';
      badge.textContent = entity.type === 'BossMergeTarget' ? `Merge target ${entity.extraValue ?? 0}` : kindOf(entity.type).label;
      const remove = document.createElement('button');
      remove.type = 'button';
      remove.textContent = '×';
      remove.title = 'Remove';
      remove.onclick = () => {
        removeEntity(entity);
        changed();
      };
      badge.appendChild(remove);
      bosses.appendChild(badge);
    }
  }

  function fillSelect(select, options, current) {
    if (select.options.length === 0)
      for (const option of options)
        select.add(new Option(option, option));
    select.value = current;
  }

  function renderFields() {
    $('width').value = stage().size.x;
    $('height').value = stage().size.y;
    $('name').value = name;
    fillSelect($('level-difficulty'), DIFFICULTIES, level.difficulty || 'Easy');
    fillSelect($('level-kind'), LEVEL_KINDS, level.levelType || 'Default');
    fillSelect($('stage-difficulty'), DIFFICULTIES, stage().difficulty || 'Easy');
    $('use-in-random').checked = !!level.useInRandom;
    $('hash-code').value = level.hashCode || 0;
    $('tutorial').value = (stage().tutorial || []).join(', ');
  }

  function renderAnswers() {
    $('level-type').textContent = answers.levelType || (answers.busy ? '…' : '—');
    const list = $('messages');
    list.replaceChildren();
    for (const message of answers.messages) {
      const item = document.createElement('li');
      item.textContent = message;
      item.classList.toggle('error', message === answers.error);
      list.appendChild(item);
    }
    if (answers.error && !answers.messages.includes(answers.error) && !answers.stopped) {
      const item = document.createElement('li');
      item.textContent = answers.error;
      item.className = 'error';
      list.appendChild(item);
    }
    let fewest = '—';
    if (answers.busy)
      fewest = 'searching…';
    else if (answers.stopped)
      fewest = 'stopped';
    else if (answers.solvable)
      fewest = String(answers.minSwipes);
    else if (answers.solvable === false)
      fewest = answers.limitReached ? 'not found within the search\'s limit' : `no win within ${answers.measures.maxSwipes} swipes`;
    $('min-swipes').textContent = fewest;
    $('stop').hidden = !answers.busy;
    $('solution').textContent = answers.solution ? answers.solution.join(' ') : '';
    $('search-progress').textContent = answers.busy && answers.progress
      ? `${answers.progress.states.toLocaleString('en')} boards searched, going on to ${answers.progress.budget.toLocaleString('en')}` : '';
    const table = $('measures');
    table.replaceChildren();
    const rows = [];
    const m = answers.measures;
    if (m && m.deadShare !== undefined) {
      rows.push(['deadShare', m.deadShare], ['randomWin', `${m.randomWin} (${m.randomPlayers} players, ${m.randomSwipes} swipes)`],
                ['optimalFirstMoves', m.optimalFirstMoves],
                ['reachable', `${m.reachable}${m.reachableComplete ? '' : ' (explored)'}`]);
    }
    if (m)
      rows.push(['states', m.states]);
    if (m && m.seeded)
      rows.push(['seeded', 'drops from a fresh game\'s generator']);
    if (answers.storedSolutionWins !== null)
      rows.push(['stored solution', answers.storedSolutionWins ? `${stage().solution.length} swipes, wins` : 'does not win']);
    for (const [label, value] of rows) {
      const row = table.insertRow();
      row.insertCell().textContent = label;
      row.insertCell().textContent = String(value);
    }
    $('store-solution').disabled = !answers.solution;
    $('step').disabled = !answers.solution;
  }

  function renderPlay() {
    const state = playState();
    let text = '';
    if (state && state.error)
      text = state.error;
    else if (state) {
      const swipes = state.swipes.filter((s) => s !== 'undo').length;
      text = `${swipes} ${swipes === 1 ? 'swipe' : 'swipes'}${state.won ? ' · won' : ''}`;
    }
    $('play-status').textContent = text;
  }

  function render() {
    renderStages();
    renderPalette();
    renderBosses();
    renderFields();
    renderAnswers();
    renderPlay();
    drawBoard();
  }

  // ---- Editing ----

  function newEntity(kind, x, y) {
    const entity = {type: kind.type, position: {x, y}};
    if ('value' in kind)
      entity.extraValue = values[kind.type];
    return entity;
  }

  function removeEntity(entity) {
    editedEntities().splice(editedEntities().indexOf(entity), 1);
  }

  // A click on a cell with the selected kind: places it, replaces another piece, or, when the same
  // piece is there already, removes it. A kind that stands on no cell is the stage's own.
  function place(x, y) {
    const kind = selected;
    if (kind.offBoard) {
      const existing = entities().find((e) => e.type === kind.type);
      if (existing && (existing.extraValue ?? 0) === (values[kind.type] ?? 0))
        removeEntity(existing);
      else if (existing)
        existing.extraValue = values[kind.type];
      else
        editedEntities().push(newEntity(kind, 0, 0));
      changed();
      return;
    }
    const existing = pieceAt(x, y);
    const same = existing && existing.type === kind.type && (!('value' in kind) || existing.extraValue === values[kind.type]);
    if (existing)
      removeEntity(existing);
    if (!same)
      editedEntities().push(newEntity(kind, x, y));
    changed();
  }

  function move(from, to) {
    const piece = pieceAt(from.x, from.y);
    if (!piece)
      return;
    const there = pieceAt(to.x, to.y);
    if (there)
      removeEntity(there);
    piece.position = {x: to.x, y: to.y};
    changed();
  }

  let press = null;

  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
  canvas.addEventListener('pointerdown', (event) => {
    canvas.focus();
    const cell = cellAt(event.clientX, event.clientY);
    press = {cell, startX: event.clientX, startY: event.clientY, timer: null, done: false};
    canvas.setPointerCapture(event.pointerId);
    if (play || !cell)
      return;
    if (pieceAt(cell.x, cell.y))
      press.timer = setTimeout(() => {
        // A long press removes what is there.
        press.done = true;
        drag = null;
        const piece = pieceAt(cell.x, cell.y);
        if (piece) {
          removeEntity(piece);
          changed();
        }
      }, LONG_PRESS_MS);
  });
  canvas.addEventListener('pointermove', (event) => {
    if (!press || press.done || play || !press.cell || !pieceAt(press.cell.x, press.cell.y))
      return;
    const cell = cellAt(event.clientX, event.clientY);
    if (cell && (cell.x !== press.cell.x || cell.y !== press.cell.y)) {
      clearTimeout(press.timer);
      drag = {from: press.cell, to: cell};
      drawBoard();
    }
  });
  canvas.addEventListener('pointerup', (event) => {
    if (!press)
      return;
    const ended = press;
    press = null;
    clearTimeout(ended.timer);
    if (ended.done)
      return;
    if (play) {
      // A swipe across the board plays it.
      const dx = event.clientX - ended.startX, dy = event.clientY - ended.startY;
      if (Math.max(Math.abs(dx), Math.abs(dy)) >= 20)
        swipe(Math.abs(dx) > Math.abs(dy) ? (dx > 0 ? 'Right' : 'Left') : (dy > 0 ? 'Down' : 'Up'));
      return;
    }
    if (drag) {
      const {from, to} = drag;
      drag = null;
      move(from, to);
      return;
    }
    if (ended.cell)
      place(ended.cell.x, ended.cell.y);
  });
  canvas.addEventListener('pointercancel', () => {
    if (press)
      clearTimeout(press.timer);
    press = null;
    drag = null;
    drawBoard();
  });

  window.addEventListener('keydown', (event) => {
    if (event.target instanceof HTMLInputElement || event.target instanceof HTMLSelectElement)
      return;
    if (DIRECTIONS[event.key]) {
      event.preventDefault();
      swipe(DIRECTIONS[event.key]);
    } else if (play && (event.key === 'z' || event.key === 'Z' || event.key === 'Backspace')) {
      event.preventDefault();
      undo();
    } else if (play && event.key === 'Escape') {
      stopPlay();
      render();
    }
  });

  function resize() {
    const width = Math.min(MAX_SIDE, Math.max(1, Number($('width').value) | 0));
    const height = Math.min(MAX_SIDE, Math.max(1, Number($('height').value) | 0));
    stage().size = {x: width, y: height};
    // What no longer lies on the board goes, as validation would drop it.
    if (stage().entities)
      stage().entities = stage().entities.filter((e) => !onCell(e) || (e.position.x < width && e.position.y < height));
    changed();
  }
  $('width').addEventListener('change', resize);
  $('height').addEventListener('change', resize);
  $('value').addEventListener('change', () => {
    if ('value' in selected)
      values[selected.type] = Number($('value').value) | 0;
    renderPalette();
  });
  $('name').addEventListener('change', () => { name = $('name').value.trim() || 'Level_New'; changed(); });
  $('level-difficulty').addEventListener('change', () => { level.difficulty = $('level-difficulty').value; changed(); });
  $('level-kind').addEventListener('change', () => { level.levelType = $('level-kind').value; changed(); });
  $('use-in-random').addEventListener('change', () => { level.useInRandom = $('use-in-random').checked; changed(); });
  $('hash-code').addEventListener('change', () => { level.hashCode = Number($('hash-code').value) | 0; changed(); });
  $('stage-difficulty').addEventListener('change', () => { stage().difficulty = $('stage-difficulty').value; changed(); });
  $('tutorial').addEventListener('change', () => {
    const names = $('tutorial').value.split(/[\s,]+/).filter(Boolean)
      .map((word) => word[0].toUpperCase() + word.slice(1).toLowerCase());
    if (names.length > 0)
      stage().tutorial = names;
    else
      delete stage().tutorial;
    changed();
  });
  $('store-solution').addEventListener('click', () => {
    if (answers.solution) {
      stage().solution = answers.solution.slice();
      changed();
    }
  });
  $('stop').addEventListener('click', stopSearch);
  $('play').addEventListener('click', () => {
    if (play)
      stopPlay();
    else
      startPlay();
    render();
  });
  $('step').addEventListener('click', stepSolution);
  $('undo').addEventListener('click', undo);
  $('restart').addEventListener('click', () => {
    if (play) {
      play.swipes = [];
      play.step = 0;
      simulate();
    }
  });

  // ---- Files ----

  // The level read as the game reads it; a text that is not a level leaves the board as it is.
  async function importText(text, source) {
    const read = await player.request('read', {text});
    if (read.error) {
      showError(`${source}: ${read.error}`);
      return {ok: false, error: read.error};
    }
    showError('');
    level = read.level;
    stageIndex = 0;
    if (source.endsWith('.json'))
      name = source.replace(/^.*[\\/]/, '').replace(/\.json$/, '');
    changed();
    return {ok: true};
  }

  async function exportText() {
    const exported = await player.request('export', {level});
    if (exported.error)
      throw new Error(exported.error);
    return exported.text;
  }

  async function exportOrShow() {
    try {
      return await exportText();
    } catch (error) {
      showError(`The level cannot be exported: ${error.message}`);
      return null;
    }
  }

  $('import').addEventListener('click', () => $('import-file').click());
  $('import-file').addEventListener('change', async () => {
    const file = $('import-file').files[0];
    $('import-file').value = '';
    if (file)
      await importText(await file.text(), file.name);
  });
  $('export').addEventListener('click', async () => {
    const text = await exportOrShow();
    if (text === null)
      return;
    showError('');
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], {type: 'application/json'}));
    link.download = `${name}.json`;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  });
  $('open-game').addEventListener('click', async () => {
    const text = await exportOrShow();
    if (text === null)
      return;
    localStorage.setItem(PRACTICE_ITEM, text);
    window.open('index.html?level=editor', '_blank');
  });
  $('new-level').addEventListener('click', () => {
    if (!confirm('Start a new level? The one on screen is dropped unless you exported it.'))
      return;
    level = newLevel();
    name = 'Level_New';
    stageIndex = 0;
    showError('');
    changed();
  });

  window.mergewayEditor = {
    load: (levelJson) => importText(typeof levelJson === 'string' ? levelJson : JSON.stringify(levelJson), 'load'),
    level: () => exportText().then((text) => JSON.parse(text), (error) => ({error: error.message})),
    exportText,
    state: () => ({
      busy: answers.busy || pendingSearch || storedChecks > 0, levelType: answers.levelType, messages: answers.messages.slice(),
      minSwipes: answers.minSwipes, solution: answers.solution, deadShare: answers.deadShare,
      randomWin: answers.randomWin, optimalFirstMoves: answers.optimalFirstMoves, solvable: answers.solvable,
      limitReached: answers.limitReached, stopped: answers.stopped, progress: answers.progress,
      error: answers.error, storedSolutionWins: answers.storedSolutionWins, stage: stageIndex,
      stages: level.stages.length, size: [stage().size.x, stage().size.y],
      entities: entities().map((e) => ({type: e.type, position: [e.position.x, e.position.y], value: e.extraValue ?? 0})),
      play: playState(),
    }),
    cellCenter,
    stop: stopSearch,
  };

  async function loadLook() {
    try {
      const theme = await (await fetch('editor-theme.json')).json();
      look.blocks = theme.blockMaterials.map((material) => material.color);
      look.platform = theme.platformMaterial.color;
      look.floor = theme.floorMaterial.color;
      look.obstacle = theme.obstacleMaterial.color;
      look.ink = theme.blockFontColor;
      look.accent = theme.ui.uiButtonsColor;
      for (const [name, value] of Object.entries({floor: look.floor, platform: look.platform, ink: look.ink,
                                                  accent: look.accent, obstacle: look.obstacle}))
        document.documentElement.style.setProperty(`--${name}`, value);
    } catch (error) {
      console.warn(`the theme's colours are missing (${error.message}); the page keeps its own`);
    }
  }

  restore();
  clearAnswers();
  window.addEventListener('resize', drawBoard);
  loadLook().then(() => {
    render();
    runSearch();
  });
  render();
})();
