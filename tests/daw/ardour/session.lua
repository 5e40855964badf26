-- Drives one Ardour session headless for the DAW test: ardour7-lua session.lua MODE SETTINGS
--   create  builds the session: a drum region on each track, the plug-in on each, the
--           settings made through Ardour's controls (or a factory preset loaded from
--           Ardour's preset list) and a step written into a lane where a track asks for
--           one; saves, then plays the session and captures what each plug-in puts out
--   reopen  loads the saved session, reports the values, captures again, then bypasses
--           each plug-in and captures once more
-- SETTINGS is a Lua file returning the table the test wrote (see DawSessionTest.cpp).
-- Results go to stdout as tab-separated lines: "reported STAGE TRACK LABEL VALUE",
-- "bypass TRACK LABEL VALUE", "preset TRACK LABEL" (each preset Ardour lists for a
-- track's plug-in), "captured NAME" and, once everything has succeeded and the
-- session is closed, "done MODE". A run that ends without that last line has failed,
-- whatever its exit status.
--
-- The audio is captured while Ardour plays the session in real time, by a tap processor
-- after each plug-in (tap.lua), rather than by Ardour's export: exports from this headless
-- tool corrupt its heap now and then (seen with no plug-in in the session at all), and a
-- process that corrupts its heap can end anywhere.

local mode, settings = arg[1], dofile (arg[2])
local session_name = "tarvok"

-- Ardour's print joins its arguments with spaces, and labels hold spaces.
local function emit (...)
	local fields = {}
	for i, value in ipairs { ... } do fields[i] = tostring (value) end
	io.stdout:write (table.concat (fields, "\t"), "\n")
	io.stdout:flush ()
end

local function start_engine ()
	local backend = assert (AudioEngine:set_backend ("None (Dummy)", "", ""), "no Dummy backend")
	backend:set_device_name ("Silence")
	backend:set_sample_rate (settings.rate)
	backend:set_buffer_size (settings.block)
end

local function check_engine ()
	assert (Session:nominal_sample_rate () == settings.rate, "session rate " .. Session:nominal_sample_rate ())
	assert (Session:get_block_size () == settings.block, "block size " .. Session:get_block_size ())
end

local plugin_types = { VST3 = ARDOUR.PluginType.VST3, LV2 = ARDOUR.PluginType.LV2 }

-- Waits for the engine to run `count` more cycles; the time limit only catches an engine
-- that has stopped.
local function wait_cycles (count)
	assert (ARDOUR.LuaAPI.wait_for_process_callback (count, 10000), "the engine runs no cycles")
end

local function wait_until (condition, what)
	-- Bounds a wait on the engine's own progress, counted in cycles rather than time.
	for _ = 1, 100 * math.ceil (settings.length / settings.block) do
		if condition () then return end
		wait_cycles (1)
	end
	error ("gave up waiting until " .. what)
end

local function new_stereo_track (name)
	local tracks = Session:new_audio_track (2, 2, nil, 1, name, ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
	assert (tracks:size () == 1, "cannot add track " .. name)
	return tracks:front ()
end

-- Bounces the test's samples into a region of the session, through a track that plays
-- them from a Lua processor's shared memory. The track stays inactive, so it is never
-- run by the engine and plays nothing when the session plays.
local function bounce_drums ()
	local feed = new_stereo_track ("feed")
	local player = ARDOUR.LuaAPI.new_luaproc (Session, "Tarvok Test Feed")
	assert (not player:isnil (), "the feed script is not installed")
	assert (feed:add_processor_by_index (player, 0, nil, true) == 0)
	feed:set_active (false, nil)
	-- A cycle that was under way may still run the player; the one after cannot.
	wait_cycles (2)

	local length = settings.length
	local shmem = player:to_insert ():plugin (0):to_luaproc ():shmem ()
	shmem:allocate (4 + 2 * length)
	shmem:atomic_set_int (0, 0)
	shmem:atomic_set_int (1, length)

	local file = assert (io.open (settings.samples, "rb"))
	local data = file:read ("a")
	file:close ()
	assert (#data == 8 * length, "samples file has " .. #data .. " bytes")
	local samples = shmem:to_float (4):array ()
	for i = 1, 2 * length do
		samples[i] = string.unpack ("<f", data, 4 * i - 3)
	end

	assert (player:active (), "Ardour switched the feed off")
	local region = feed:to_track ():bounce_range (0, length, ARDOUR.InterThreadInfo (), player, true, "drums", false)
	assert (not region:isnil (), "bounce failed")
	assert (region:to_audioregion ():maximum_amplitude (nil) > 0, "the bounced drums are silent")
	return region
end

-- A copy of the drum region at the start of the track, without the region fades, so
-- that the plug-in sees the file's samples unchanged from the first.
local function place_region (track, drums)
	local region = ARDOUR.RegionFactory.clone_region (drums, true, false):to_audioregion ()
	region:set_fade_in_active (false)
	region:set_fade_out_active (false)
	track:to_track ():playlist ():add_region (region, Temporal.timepos_t (0), 1, false, 0, 0, false)
end

local function insert_plugin (track, plan)
	local plugin = ARDOUR.LuaAPI.new_plugin (Session, plan.plugin, plugin_types[plan.format], "")
	assert (not plugin:isnil (), plan.format .. " plug-in not found: " .. plan.plugin)
	assert (track:add_processor_by_index (plugin, 0, nil, true) == 0)
	local tap = ARDOUR.LuaAPI.new_luaproc (Session, "Tarvok Test Tap")
	assert (not tap:isnil (), "the tap script is not installed")
	assert (track:add_processor_by_index (tap, 1, nil, true) == 0)
	return plugin
end

-- Ardour's controls of a plug-in by label: a VST3's parameters (normalised) and an LV2's
-- control ports (in plain units).
local function plugin_controls (plugin)
	local controls = {}
	local automatable = plugin:to_automatable ()
	for parameter in automatable:all_automatable_params ():iter () do
		if parameter:type () == ARDOUR.AutomationType.PluginAutomation then
			local control = automatable:automation_control (parameter, false)
			controls[control:desc ().label] = control
		end
	end
	return controls
end

-- The presets Ardour's preset menu offers for the plug-in.
local function list_presets (processor, plan)
	for record in processor:to_insert ():plugin (0):get_info ():get_presets (false):iter () do
		emit ("preset", plan.name, record.label)
	end
end

-- Loads the plan's preset as Ardour's preset menu does.
local function load_preset (processor, plan)
	local plugin = processor:to_insert ():plugin (0)
	local record = plugin:preset_by_label (plan.preset)
	assert (record, plan.format .. " lists no preset " .. plan.preset)
	assert (plugin:load_preset (record), "cannot load the preset " .. plan.preset)
end

-- A lane that steps from `before` to `after` at the step's sample, played back by Ardour.
local function write_step (control, step)
	local lane = control:alist ()
	assert (lane:set_interpolation (Evoral.InterpolationStyle.Discrete), "the lane cannot step")
	lane:add (Temporal.timepos_t (0), step.before, false, false)
	lane:add (Temporal.timepos_t (step.sample), step.after, false, false)
	assert (lane:size () == 2, "the lane has " .. lane:size () .. " points")
	control:set_automation_state (ARDOUR.AutoState.Play)
end

local function report (stage)
	for _, plan in ipairs (settings.tracks) do
		local controls = plugin_controls (Session:route_by_name (plan.name):nth_plugin (0))
		for label, control in pairs (controls) do
			emit ("reported", stage, plan.name, label, control:get_value ())
		end
	end
end

-- The shared memory of the tap after a track's plug-in (see tap.lua).
local function tap_memory (track)
	local tap = track:nth_plugin (1)
	assert (not tap:isnil () and tap:name () == "Tarvok Test Tap", "no tap after the plug-in on " .. track:name ())
	return tap:to_insert ():plugin (0):to_luaproc ():shmem ()
end

local function write_capture (shmem, file_name)
	local room = shmem:atomic_get_int (2)
	local file = assert (io.open (file_name, "wb"))
	for c = 0, 1 do
		local kept = shmem:to_float (4 + c * room):array ()
		local samples = {}
		for i = 1, settings.length do samples[i] = string.pack ("<f", kept[i]) end
		assert (file:write (table.concat (samples)))
	end
	assert (file:close ())
end

-- Plays the session from the start and keeps what each plug-in puts out. Before that the
-- engine runs a second of cycles with the transport stopped, as Ardour's export does
-- before it starts, so that each plug-in has taken in its settings and finished its ramps.
local function capture (stage)
	local taps = {}
	for _, plan in ipairs (settings.tracks) do
		local shmem = tap_memory (Session:route_by_name (plan.name))
		assert (shmem:atomic_get_int (2) >= settings.length, "the tap has room for fewer samples than the loop")
		shmem:atomic_set_int (1, 0)
		shmem:atomic_set_int (0, settings.length)
		taps[plan.name] = shmem
	end

	Session:request_locate (0, false, ARDOUR.LocateTransportDisposition.MustStop, ARDOUR.TransportRequestSource.TRS_UI)
	wait_until (function () return Session:transport_stopped () and Session:transport_sample () == 0 end, "the playhead is at the start")
	wait_cycles (math.ceil (settings.rate / settings.block))

	Session:request_roll (ARDOUR.TransportRequestSource.TRS_UI)
	wait_until (function ()
		for _, shmem in pairs (taps) do
			if shmem:atomic_get_int (1) < settings.length then return false end
		end
		return true
	end, "every tap has kept the whole loop")
	for _, shmem in pairs (taps) do shmem:atomic_set_int (0, 0) end
	Session:request_stop (false, false, ARDOUR.TransportRequestSource.TRS_UI)
	wait_until (function () return Session:transport_stopped () end, "the transport has stopped")

	for name, shmem in pairs (taps) do
		write_capture (shmem, settings.captures .. "/" .. name .. "-" .. stage .. ".f32")
		emit ("captured", name .. "-" .. stage)
	end
end

local function create ()
	assert (create_session (settings.session, session_name, settings.rate), "cannot create session")
	check_engine ()
	-- Ardour fades the tracks in when the transport starts; the plug-ins must see the
	-- loop's samples unchanged from the first.
	Session:cfg ():set_use_transport_fades (false)
	local drums = bounce_drums ()
	for _, plan in ipairs (settings.tracks) do
		local track = new_stereo_track (plan.name)
		place_region (track, drums)
		local plugin = insert_plugin (track, plan)
		list_presets (plugin, plan)
		if plan.preset then load_preset (plugin, plan) end
		local controls = plugin_controls (plugin)
		for _, value in ipairs (plan.values) do
			local control = assert (controls[value.label], plan.format .. " has no control " .. value.label)
			control:set_value (value.value, PBD.GroupControlDisposition.NoGroup)
		end
		if plan.automation then
			write_step (assert (controls[plan.automation.label], plan.format .. " has no control " .. plan.automation.label), plan.automation)
		end
	end
	-- An LV2 takes in its control ports' values at its next run: saved any earlier, its
	-- state block would miss them.
	wait_cycles (2)
	report ("set")
	assert (Session:save_state ("", false, false, false, false, false) == 0, "cannot save")
	capture ("fresh")
end

local function reopen ()
	assert (load_session (settings.session, session_name), "cannot load session")
	check_engine ()
	report ("reopened")
	capture ("reopened")
	for _, plan in ipairs (settings.tracks) do
		local plugin = Session:route_by_name (plan.name):nth_plugin (0)
		plugin:to_insert ():enable (false)
		local bypass = plugin_controls (plugin)
		for _, label in ipairs { "Bypass", "Enabled" } do
			if bypass[label] then emit ("bypass", plan.name, label, bypass[label]:get_value ()) end
		end
	end
	capture ("bypassed")
end

start_engine ()
if mode == "create" then create () elseif mode == "reopen" then reopen () else error ("mode " .. tostring (mode)) end
close_session ()
emit ("done", mode)
