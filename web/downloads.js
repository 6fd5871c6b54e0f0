// The downloads: the report as roots-report.txt, and the convergence
// tables as `convergence --csv` writes them, roots-tables.csv. Each button
// says it has nothing to do while the run is not done (aria-disabled, not
// disabled: a focused button that is disabled drops the focus).
import {$} from './dom.js';
import {currentRun} from './runs.js';

function available(button) {
  return button.getAttribute('aria-disabled') !== 'true';
}

function saveFile(text, type, name) {
  const url = URL.createObjectURL(new Blob([text], {type}));
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}

function downloadReport() {
  if (currentRun() && available($('download'))) {
    saveFile(currentRun().report, 'text/plain', 'roots-report.txt');
  }
}

// The tables as CSV as the module wrote them (engine.js, analysis).
function downloadCsv() {
  if (currentRun() && currentRun().analysis && available($('download-csv'))) {
    saveFile(currentRun().analysis.csv, 'text/csv', 'roots-tables.csv');
  }
}

export function disableDownloads() {
  $('download').setAttribute('aria-disabled', 'true');
  $('download-csv').setAttribute('aria-disabled', 'true');
}

// The run is done: its report, and its tables where it has them.
export function enableDownloads(tables) {
  if (tables) {
    $('download-csv').removeAttribute('aria-disabled');
  }
  $('download').removeAttribute('aria-disabled');
}

export function loadDownloads() {
  $('download').addEventListener('click', downloadReport);
  $('download-csv').addEventListener('click', downloadCsv);
}
