// The tables' text as the module writes it, read back where the page
// needs its parts: a method's table and a step's row in it, and the plot's
// data from `convergence --gnuplot`. Every regular expression that reads
// that text is here, and nothing else. (A section's lines are not read
// back: the module says where each stands, engine.js.)

// The block of the tables that belongs to a method: from its heading
// ("newton, against ...") to the empty line after it, and where it begins
// in the tables' text; null where the tables have none.
function tableBlock(text, name) {
  const head = text.search(new RegExp('^' + name + ', ', 'm'));
  if (head < 0) {
    return null;
  }
  const rest = text.slice(head);
  const end = rest.search(/\n\n/);
  return {head, block: end < 0 ? rest : rest.slice(0, end)};
}

// Where step k's row of a method's table stands in the tables' text,
// [start, end], or null where it has none.
export function tableRowSpan(text, name, k) {
  const table = tableBlock(text, name);
  const found = table && new RegExp('^ *' + k + ' .*$', 'm').exec(table.block);
  return found ? [table.head + found.index, table.head + found.index + found[0].length] : null;
}

// Step k's row of a method's table: {heading, cells}, the cells as [name,
// value] pairs; null where the table or the row is not there. The columns
// are set apart by two spaces or more, single spaces being inside a name
// ("step length") or a value ("< 5e-16").
export function tableRow(text, name, k) {
  const table = tableBlock(text, name);
  if (!table) {
    return null;
  }
  const lines = table.block.split('\n');
  const cells = (line) => line.trim().split(/ {2,}/);
  const header = lines.find((line) => /^ *step /.test(line));
  const row = lines.find((line) => new RegExp('^ *' + k + ' ').test(line));
  if (!header || !row) {
    return null;
  }
  const names = cells(header);
  const values = cells(row);
  return {heading: lines[0],
    cells: names.length === values.length ? names.map((n, i) => [n, values[i]]) : [['row', row.trim()]]};
}

// The plot's series from the script that `convergence --gnuplot` writes:
// each with its title, its style (dashed, with points, its colour) and its
// data, the points that a logarithmic axis can show.
export function readGnuplot(script) {
  const blocks = {};
  let block = null;
  const lines = script.split('\n');
  for (const line of lines) {
    const start = /^\$(\S+) << EOD$/.exec(line);
    if (start) {
      block = blocks[start[1]] = [];
    } else if (line === 'EOD') {
      block = null;
    } else if (block) {
      const [step, value] = line.split(' ');
      block.push([Number(step), Number(value)]);
    }
  }
  const plot = script.slice(script.indexOf('\nplot ') + 6).replace(/\\\n/g, ' ');
  const series = [];
  const pattern = /\$(\S+) using 1:2 with ([^']*?) title '([^']*)'/g;
  let m;
  while ((m = pattern.exec(plot)) !== null) {
    const colour = /linecolor ([0-9]+)/.exec(m[2]);
    series.push({
      title: m[3],
      dashed: /dashtype/.test(m[2]),
      points: /points/.test(m[2]),
      colour: colour ? Number(colour[1]) : 1,
      data: (blocks[m[1]] || []).filter(([s, v]) => Number.isFinite(s) && Number.isFinite(v) && v > 0),
    });
  }
  return series;
}
