-- Loads the LV2 plug-in in Ardour 7 without a GUI and checks that it works there.
-- Run by scripts/ardour-lv2-check.sh through `ardour7-lua`, which sets LV2_PATH:
--
--   ardour7-lua ardour-lv2-check.lua PLUGIN_URI SESSION_DIR SECONDS
--
-- SESSION_DIR must not exist yet. The session runs on Ardour's "None (Dummy)" backend.
-- Prints one "CHECK ok|FAIL ..." line per check and "RESULT: OK" or "RESULT: FAIL" at the end;
-- ends with a Lua error (non-zero exit) when a check failed.

local uri = arg[1] or "https://github.com/nubochord/nuboChord2"
local dir = arg[2] or "/tmp/nubo-ardour-lv2-check"
local seconds = tonumber(arg[3] or "4")

local failures = 0
local function check(ok, what, detail)
	local line = (ok and "CHECK ok   " or "CHECK FAIL ") .. what
	if detail and detail ~= "" then line = line .. ": " .. detail end
	print(line)
	if not ok then failures = failures + 1 end
	return ok
end

local function counts(cc)
	return string.format("audio %d, midi %d", cc:n_audio(), cc:n_midi())
end

local function has(cc, audio, midi)
	return cc:n_audio() == audio and cc:n_midi() == midi
end

local function finish()
	if failures == 0 then
		print("RESULT: OK")
	else
		print(string.format("RESULT: FAIL (%d check%s failed)", failures, failures == 1 and "" or "s"))
	end
	if Session then close_session() end
	if failures ~= 0 then error("plug-in check failed", 0) end
end

print("plug-in URI: " .. uri)
print("session folder: " .. dir)

local session = create_session(dir, "nubo-lv2-check", 48000)
if not check(session ~= nil, "new session on the dummy backend") then return finish() end
print(string.format("engine: %s, %d Hz", AudioEngine:current_backend_name(), Session:nominal_sample_rate()))

-- What Ardour's plug-in manager found in the bundle (read from its Turtle files).
local info = ARDOUR.LuaAPI.new_plugin_info(uri, ARDOUR.PluginType.LV2)
if not check(not info:isnil(), "LV2 plug-in found by URI", info:isnil() and "not in Ardour's LV2 list (LV2_PATH?)" or (info.name .. " by " .. info.creator)) then
	return finish()
end
print("declared in:  " .. counts(info.n_inputs))
print("declared out: " .. counts(info.n_outputs))
print("instrument: " .. tostring(info:is_instrument()))

-- A MIDI track, as "Add Track/Bus" with no instrument would make it. (The instrument argument
-- must be an empty PluginInfo, not nil: Ardour 7.3 crashes on nil there.)
local no_instrument = ARDOUR.LuaAPI.new_plugin_info("", ARDOUR.PluginType.LV2)
local tracks = Session:new_midi_track(
	ARDOUR.ChanCount(ARDOUR.DataType("midi"), 1), ARDOUR.ChanCount(ARDOUR.DataType("audio"), 2),
	false, no_instrument, nil, nil, 1, "Nubo", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false)
if not check(tracks:size() == 1, "MIDI track added") then return finish() end
local track = tracks:front()

-- Instantiate the plug-in and insert it first on the track.
local proc = ARDOUR.LuaAPI.new_plugin(Session, uri, ARDOUR.PluginType.LV2, "")
if not check(not proc:isnil(), "plug-in instantiated") then return finish() end
local rv = track:add_processor_by_index(proc, 0, nil, true)
if not check(rv == 0, "plug-in inserted on the track", "add_processor_by_index returned " .. tostring(rv)) then
	return finish()
end

local insert = track:nth_plugin(0):to_insert()
if not check(not insert:isnil(), "plug-in insert is on the track") then return finish() end
local plugin = insert:plugin(0)
print("insert name: " .. proc:name() .. ", unique id " .. plugin:unique_id())
local nin, nout = insert:natural_input_streams(), insert:natural_output_streams()
check(has(nin, 0, 1), "plug-in inputs: no audio, one MIDI", counts(nin))
check(has(nout, 2, 1), "plug-in outputs: two audio, one MIDI", counts(nout))
check(has(info.n_inputs, 0, 1), "declared inputs: no audio, one MIDI", counts(info.n_inputs))
check(has(info.n_outputs, 2, 1), "declared outputs: two audio, one MIDI", counts(info.n_outputs))
check(insert:get_count() == 1, "one instance (no replication)", "count " .. tostring(insert:get_count()))
check(proc:active(), "insert is active")

-- The track's own wiring: MIDI in, stereo out to the master bus. Ardour connects new tracks
-- from a thread of its own: wait for it, five seconds at most.
local tin, tout = track:input(), track:output()
print("track input ports:  " .. counts(tin:n_ports()))
print("track output ports: " .. counts(tout:n_ports()))
if not check(tout:n_ports():n_audio() == 2, "track has two audio outputs", counts(tout:n_ports())) then
	return finish()
end
local master_in = Session:master_out():input()
for _ = 1, 50 do
	if tout:audio(0):connected() and tout:audio(1):connected() then break end
	sleep(0.1)
end
for i = 0, 1 do
	local port, dest = tout:audio(i), master_in:audio(i)
	check(port:connected_to(dest:name()), "track output " .. (i + 1) .. " connected to the master bus",
		port:name() .. " -> " .. dest:name())
end
print("track MIDI input connected: " .. tostring(tin:midi(0):connected()))
print("master bus reaches the backend's outputs: " .. tostring(Session:master_out():output():physically_connected()))

-- Roll the transport and play a chord's root into the track while it rolls.
local start = Session:transport_sample()
Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
sleep(0.5)
local parser = ARDOUR.RawMidiParser()
local function send(bytes)
	for _, b in ipairs(bytes) do
		if parser:process_byte(b) then
			track:write_immediate_event(Evoral.EventType.MIDI_EVENT, parser:buffer_size(), parser:midi_buffer())
		end
	end
end
send({ 0x90, 60, 100 })
-- The track's meter: its MIDI channel first (note velocities, 0 to 1), then the audio channels (dBFS).
local meter_channels = tout:n_ports():n_midi() + tout:n_ports():n_audio()
local peaks = {}
for c = 1, meter_channels do peaks[c] = -math.huge end
local steps = math.max(1, math.floor((seconds - 0.5) / 0.25))
for i = 1, steps do
	sleep(0.25)
	if i == math.floor(steps / 2) then send({ 0x80, 60, 0 }) end
	for c = 1, meter_channels do
		local level = track:peak_meter():meter_level(c - 1, ARDOUR.MeterType.MeterPeak)
		if level > peaks[c] then peaks[c] = level end
	end
end
local rolling = Session:transport_rolling()
local moved = Session:transport_sample() - start
print(string.format("transport: rolling %s, moved %d samples (%.2f s)", tostring(rolling), moved,
	moved / Session:nominal_sample_rate()))
local shown = {}
for c = 1, meter_channels do shown[c] = string.format("%.1f", peaks[c]) end
print("track meter peaks while rolling (MIDI 0..1, then audio dBFS): " .. table.concat(shown, ", "))
print(string.format("DSP load: %.1f %%", AudioEngine:get_dsp_load()))
check(rolling and moved > Session:nominal_sample_rate(), "transport rolled")
Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
sleep(0.5)
check(not Session:transport_rolling(), "transport stopped")
check(AudioEngine:running(), "engine still running")
check(proc:active(), "insert still active after rolling")

-- Save, so that the state the plug-in hands to Ardour is written too.
check(Session:save_state("", false, false, false, false, false) == 0, "session saved")

return finish()
