-- Drives one Ardour session headless for the DAW test: ardour7-lua session.lua MODE SETTINGS
--   create  builds the session: a drum region on each track, the plug-in on each, the
--           settings made through Ardour's controls; saves, then exports every track
--   reopen  loads the saved session, reports the values, exports every track, then
--           bypasses each plug-in and exports again
-- SETTINGS is a Lua file returning the table the test wrote (see DawSessionTest.cpp).
-- Results go to stdout as tab-separated lines: "reported STAGE TRACK LABEL VALUE",
-- "bypass TRACK LABEL VALUE" and "exported NAME".

local mode, settings = arg[1], dofile (arg[2])
local session_name = "tarvok"
local export_preset = "9b8f3d6e-2c4a-4e71-8f5d-3a6b7c8d9e02" -- float-wav.preset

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

local function new_stereo_track (name)
	local tracks = Session:new_audio_track (2, 2, nil, 1, name, ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
	assert (tracks:size () == 1, "cannot add track " .. name)
	return tracks:front ()
end

-- Bounces the test's samples into a region of the session, through a track that plays
-- them from a Lua processor's shared memory. The track stays inactive, so it is never
-- run by the engine and adds nothing to an export.
local function bounce_drums ()
	local feed = new_stereo_track ("feed")
	local player = ARDOUR.LuaAPI.new_luaproc (Session, "Tarvok Test Feed")
	assert (not player:isnil (), "the feed script is not installed")
	assert (feed:add_processor_by_index (player, 0, nil, true) == 0)
	feed:set_active (false, nil)
	-- A cycle that was under way may still run the player; the one after cannot.
	assert (ARDOUR.LuaAPI.wait_for_process_callback (2, 5000), "the engine runs no cycles")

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
	return plugin
end

-- Ardour's controls of a plug-in by label: a VST3's parameters and any plug-in's control
-- ports (PluginAutomation, normalised for a VST3), and a JUCE LV2's parameters, which are
-- patch properties in plain units (PluginPropertyAutomation, 8, unnamed in Ardour's Lua).
local plugin_property_automation = 8

local function plugin_controls (plugin)
	local controls = {}
	local automatable = plugin:to_automatable ()
	for parameter in automatable:all_automatable_params ():iter () do
		if parameter:type () == ARDOUR.AutomationType.PluginAutomation or parameter:type () == plugin_property_automation then
			local control = automatable:automation_control (parameter, false)
			controls[control:desc ().label] = control
		end
	end
	return controls
end

local function report (stage)
	for _, plan in ipairs (settings.tracks) do
		local controls = plugin_controls (Session:route_by_name (plan.name):nth_plugin (0))
		for label, control in pairs (controls) do
			emit ("reported", stage, plan.name, label, control:get_value ())
		end
	end
end

-- Ardour exports the master bus, so only the exported track is left active. Its plug-in
-- has processed nothing but silence since it was prepared (or, for the bypassed exports,
-- its state does not matter).
local function export_track (plan, suffix)
	for track in Session:get_tracks ():iter () do
		track:set_active (track:name () == plan.name, nil)
	end
	local name = plan.name .. "-" .. suffix
	local export = Session:simple_export ()
	export:set_name (name)
	export:set_folder (settings.exports .. "/" .. name)
	export:set_range (0, settings.length)
	assert (export:set_preset (export_preset), "export preset missing")
	assert (export:run_export (), "export failed: " .. name)
	emit ("exported", name)
end

local function export_all (suffix)
	for _, plan in ipairs (settings.tracks) do
		export_track (plan, suffix)
	end
end

local function create ()
	assert (create_session (settings.session, session_name, settings.rate), "cannot create session")
	check_engine ()
	local drums = bounce_drums ()
	for _, plan in ipairs (settings.tracks) do
		local track = new_stereo_track (plan.name)
		place_region (track, drums)
		local controls = plugin_controls (insert_plugin (track, plan))
		for _, value in ipairs (plan.values) do
			local control = assert (controls[value.label], plan.format .. " has no control " .. value.label)
			control:set_value (value.value, PBD.GroupControlDisposition.NoGroup)
		end
	end
	-- Ardour hands an LV2 its property values as patch messages, which a JUCE plug-in
	-- takes in at its next run: saved any earlier, its state would miss them.
	assert (ARDOUR.LuaAPI.wait_for_process_callback (2, 5000), "the engine runs no cycles")
	report ("set")
	assert (Session:save_state ("", false, false, false, false, false) == 0, "cannot save")
	export_all ("fresh")
end

local function reopen ()
	assert (load_session (settings.session, session_name), "cannot load session")
	check_engine ()
	report ("reopened")
	export_all ("reopened")
	for _, plan in ipairs (settings.tracks) do
		local plugin = Session:route_by_name (plan.name):nth_plugin (0)
		plugin:to_insert ():enable (false)
		local bypass = plugin_controls (plugin)
		for _, label in ipairs { "Bypass", "Enabled" } do
			if bypass[label] then emit ("bypass", plan.name, label, bypass[label]:get_value ()) end
		end
	end
	export_all ("bypassed")
end

start_engine ()
if mode == "create" then create () elseif mode == "reopen" then reopen () else error ("mode " .. tostring (mode)) end
close_session ()
