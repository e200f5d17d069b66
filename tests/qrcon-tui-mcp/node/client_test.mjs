// An MCP client that nobody here wrote drives `qrcon-tui -M` through a session:
// it connects, lists the tools (validating their schemas), calls every tool
// against a stand-in engine, reads both resources, subscribes to the log and
// waits for the update notification.
import assert from 'node:assert/strict';
import net from 'node:net';
import path from 'node:path';

import { Client } from '@modelcontextprotocol/sdk/client/index.js';
import { StdioClientTransport } from '@modelcontextprotocol/sdk/client/stdio.js';
import { ResourceUpdatedNotificationSchema } from '@modelcontextprotocol/sdk/types.js';

const binDir = process.env.QORV_BIN_DIR;
assert.ok(binDir, 'QORV_BIN_DIR is not set');

// --- stand-in engine: QRCON frames, 12-byte big-endian header -----------------

function frame(type, body) {
  const out = Buffer.alloc(12 + body.length);
  out.write(type, 0, 'latin1');
  out.writeUInt32BE(212, 4);
  out.writeUInt16BE(12 + body.length, 8);
  out.writeUInt16BE(0, 10);
  body.copy(out, 12);
  return out;
}

function print(text) {
  return frame('PRNT', Buffer.concat([Buffer.alloc(28), Buffer.from(text, 'utf8'), Buffer.alloc(1)]));
}

function adon(name) {
  const n = Buffer.from(name, 'utf8');
  const head = Buffer.alloc(4);
  head.writeUInt16BE(n.length, 2);
  return frame('ADON', Buffer.concat([head, n]));
}

const commands = [];
let later = null; // prints what 'later' announced, when the test says so
const engine = net.createServer((sock) => {
  sock.write(adon('Node Engine'));
  let rx = Buffer.alloc(0);
  sock.on('data', (chunk) => {
    rx = Buffer.concat([rx, chunk]);
    while (rx.length >= 12) {
      const length = rx.readUInt16BE(8);
      if (length < 12) { sock.destroy(); return; }
      if (rx.length < length) break;
      const type = rx.toString('latin1', 0, 4);
      let body = rx.subarray(12, length);
      rx = rx.subarray(length);
      if (type !== 'CMND') continue;
      const nul = body.indexOf(0);
      if (nul >= 0) body = body.subarray(0, nul);
      const command = body.toString('utf8');
      commands.push(command);
      if (command === 'status') {
        setTimeout(() => sock.write(print('hostname: Node Engine\nmap: crossfire\n')), 20);
      } else if (command.startsWith('echo ')) {
        sock.write(print(command.slice(5) + '\n'));
      } else if (command.startsWith('apropos ')) {
        sock.write(print(`sv_${command.slice(8)} : server ${command.slice(8)}\n`));
      } else if (command === 'later') {
        later = () => sock.write(print('a client connected\n'));
      }
    }
  });
  sock.on('error', () => {});
});
await new Promise((resolve) => engine.listen(0, '127.0.0.1', resolve));
const port = engine.address().port;

// --- the client ---------------------------------------------------------------

const transport = new StdioClientTransport({
  command: path.join(binDir, 'qrcon-tui'),
  args: ['-M'],
  stderr: 'pipe',
});
let stderr = '';
transport.stderr?.on('data', (d) => { stderr += d.toString(); });
const transportErrors = [];
const client = new Client({ name: 'qrcon-mcp-test', version: '1.0.0' }, { capabilities: {} });
client.onerror = (e) => transportErrors.push(e);

const updates = [];
client.setNotificationHandler(ResourceUpdatedNotificationSchema, (n) => { updates.push(n.params.uri); });

function text(result) {
  assert.equal(result.content.length, 1);
  assert.equal(result.content[0].type, 'text');
  return result.content[0].text;
}

// The time only bounds a broken run; every wait ends on its event.
async function until(what, check, ms = 30000) {
  const end = Date.now() + ms;
  while (!check()) {
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 20));
  }
}

let failed = false;
try {
  await client.connect(transport);
  assert.equal(client.getServerVersion().name, 'qorv-qrcon-mcp');
  assert.match(client.getServerVersion().version, /^0\.1\.0\+build\.-?\d+$/);
  assert.deepEqual(client.getServerCapabilities(), {
    tools: { listChanged: false },
    resources: { subscribe: true, listChanged: false },
  });
  await client.ping();

  const { tools } = await client.listTools();
  assert.deepEqual(tools.map((t) => t.name),
    ['qrcon_connect', 'qrcon_disconnect', 'qrcon_exec', 'qrcon_exec_sync', 'qrcon_apropos', 'qrcon_wait']);
  assert.deepEqual(tools.find((t) => t.name === 'qrcon_exec_sync').inputSchema.required, ['command']);

  // Before connecting: a tool failure is a result, not a protocol error.
  let r = await client.callTool({ name: 'qrcon_exec', arguments: { command: 'status' } });
  assert.equal(r.isError, true);
  assert.equal(text(r), 'not connected to QRCON server; command dropped');

  r = await client.callTool({ name: 'qrcon_connect', arguments: { host: '127.0.0.1', port, wait_ms: 30000 } });
  assert.equal(r.isError, undefined);
  assert.equal(text(r), `connected to 127.0.0.1:${port}`);

  const { resources } = await client.listResources();
  assert.deepEqual(resources.map((x) => [x.uri, x.mimeType]),
    [['qrcon://log', 'text/plain'], ['qrcon://info', 'application/json']]);
  await client.subscribeResource({ uri: 'qrcon://log' });

  r = await client.callTool({ name: 'qrcon_exec', arguments: { command: 'echo hello' } });
  assert.equal(text(r), 'queued 10 bytes; watch resource qrcon://log for output');
  await until('the log update notification', () => updates.includes('qrcon://log'));

  const started = Date.now();
  r = await client.callTool({ name: 'qrcon_exec_sync', arguments: { command: 'status', wait_ms: 30000 } });
  const took = Date.now() - started;
  assert.equal(text(r), 'hostname: Node Engine\nmap: crossfire\n');
  assert.deepEqual(r._meta, { bytes: 37, timed_out: false, truncated: false });
  assert.ok(took >= 300, `exec_sync answered after ${took} ms, before the quiet time`);

  r = await client.callTool({ name: 'qrcon_apropos', arguments: { pattern: 'gravity', wait_ms: 30000 } });
  assert.equal(text(r), 'sv_gravity : server gravity\n');
  r = await client.callTool({ name: 'qrcon_apropos', arguments: { pattern: 'x;quit' } });
  assert.equal(r.isError, true);
  assert.equal(text(r), 'pattern contains forbidden character');

  // The engine prints only once the wait is open: the ping is answered after it.
  await client.callTool({ name: 'qrcon_exec', arguments: { command: 'later' } });
  const waiting = client.callTool({ name: 'qrcon_wait', arguments: { wait_ms: 30000, quiet_ms: 100 } });
  await client.ping();
  await until('the engine to get "later"', () => later !== null);
  later();
  r = await waiting;
  assert.equal(text(r), 'a client connected\n');
  assert.equal(r._meta.timed_out, false);

  const log = await client.readResource({ uri: 'qrcon://log' });
  assert.equal(log.contents[0].mimeType, 'text/plain');
  assert.ok(log.contents[0].text.startsWith('hello\nhostname: Node Engine\n'), log.contents[0].text);

  const info = await client.readResource({ uri: 'qrcon://info' });
  assert.equal(info.contents[0].mimeType, 'application/json');
  const snapshot = JSON.parse(info.contents[0].text);
  assert.equal(snapshot.state, 'connected');
  assert.equal(snapshot.server_name, 'Node Engine');
  assert.equal(snapshot.port, port);
  assert.equal(snapshot.log_bytes_evicted, 0);
  assert.equal(snapshot.log_bytes_appended, log.contents[0].text.length);

  r = await client.callTool({ name: 'qrcon_disconnect', arguments: {} });
  assert.equal(text(r), 'disconnected');
  await client.unsubscribeResource({ uri: 'qrcon://log' });

  assert.deepEqual(commands, ['echo hello', 'status', 'apropos gravity', 'later']);
  assert.deepEqual(transportErrors, []);
} catch (e) {
  failed = true;
  console.error(e);
  console.error('--- qrcon-tui standard error ---\n' + stderr);
} finally {
  await client.close();
  engine.close();
}
if (failed) process.exit(1);
console.log('1 passed, 0 failed');
