// The level editor's Web Worker: the game's level reader, validation, solver and simulator compiled
// to WebAssembly (mergeway-editor-worker.js, apps/mergeway-editor/EditorBridge.cpp), so a long search
// never stalls the page. The page (editor-client.js) posts {id, op, ...} and gets back
// {id, result} once, after {id, progress} lines while a search runs.
//
//   read      {text}            the level file's text, read as the game reads assets/levels
//   validate  {stage, name}     the stage's derived kind and every validation message
//   solve     {stage}           fewest swipes, a shortest solution and the difficulty measures
//   simulate  {stage, swipes}   the board after the swipes ("up"... and "undo")
//   export    {level}           the level file's text, derived members written
'use strict';

// A search runs under a growing budget of boards, so the page hears how far it got; each round
// starts again from the first board (the solver keeps nothing between calls), which costs at most
// the sum of the smaller budgets on top of the last. Merge-target stages replay every sequence
// through the swipe engine and get the tool's smaller budget.
const BOARD_BUDGETS = [20000, 200000, 1000000, 4000000];
const SEEDED_BUDGETS = [2000, 20000];

let bridge = null;
const waiting = [];

self.Module = {
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  onRuntimeInitialized() {
    const call = (name, count) => Module.cwrap(name, 'string', Array(count).fill('string'));
    const functions = {
      read: call('mergeway_editor_read', 1),
      validate: call('mergeway_editor_validate', 2),
      solve: call('mergeway_editor_solve', 2),
      simulate: call('mergeway_editor_simulate', 2),
      export: call('mergeway_editor_export', 1),
    };
    bridge = (name, ...args) => JSON.parse(functions[name](...args));
    for (const message of waiting.splice(0))
      answer(message);
    self.postMessage({ready: true});
  },
};
importScripts('mergeway-editor-worker.js');

function solve(id, stage) {
  const checked = bridge('validate', stage, 'stage');
  if (checked.error)
    return checked;
  const budgets = checked.seeded ? SEEDED_BUDGETS : BOARD_BUDGETS;
  let result = null;
  for (let i = 0; i < budgets.length; ++i) {
    const last = i === budgets.length - 1;
    result = bridge('solve', stage, JSON.stringify({maxStates: budgets[i], difficulty: true, last}));
    if (result.error || !result.limitReached || result.limit !== 'states' || last)
      return result;
    self.postMessage({id, progress: {states: result.states, budget: budgets[i + 1]}});
  }
  return result;
}

function answer(message) {
  const {id, op} = message;
  let result;
  try {
    if (op === 'read')
      result = bridge('read', message.text);
    else if (op === 'validate')
      result = bridge('validate', JSON.stringify(message.stage), message.name || 'stage');
    else if (op === 'solve')
      result = solve(id, JSON.stringify(message.stage));
    else if (op === 'simulate')
      result = bridge('simulate', JSON.stringify(message.stage), JSON.stringify(message.swipes));
    else if (op === 'export')
      result = bridge('export', JSON.stringify(message.level));
    else
      result = {error: `unknown request ${op}`};
  } catch (error) {
    result = {error: `the worker failed: ${error.message || error}`};
  }
  self.postMessage({id, result});
}

self.onmessage = (event) => {
  if (bridge)
    answer(event.data);
  else
    waiting.push(event.data);
};
