ardour {
	["type"]    = "dsp",
	name        = "Tarvok Test Tap",
	category    = "Utility",
	license     = "MIT",
	author      = "Quelmora",
	description = [[Passes stereo audio through. Once its host script asks for N samples, it keeps what passes while the transport rolls, by timeline position from 0 to N.]]
}

-- Shared memory: int 0 = samples per channel to keep (0: keep nothing), int 1 = the end of
-- the range kept so far, int 2 = room per channel, int 3 unused, then channel 0's samples
-- and channel 1's as floats. The room is reserved here, once, so that the host script never
-- has to reallocate memory that the process thread reads.
local header = 4
local seconds_of_room = 4

function dsp_ioconfig ()
	return { { audio_in = 2, audio_out = 2 } }
end

function dsp_init (rate)
	local room = seconds_of_room * rate
	local shmem = self:shmem ()
	shmem:allocate (header + 2 * room)
	shmem:clear ()
	shmem:atomic_set_int (2, room)
end

function dsp_run (ins, outs, n_samples)
	for c = 1, #outs do
		if ins[c] ~= outs[c] then
			ARDOUR.DSP.copy_vector (outs[c], ins[c], n_samples)
		end
	end

	local shmem = self:shmem ()
	local length = shmem:atomic_get_int (0)
	if length == 0 or not Session:transport_rolling () then
		return
	end

	-- The playhead's position at the start of this cycle.
	local start = Session:transport_sample ()
	local room = shmem:atomic_get_int (2)
	for c = 1, #ins do
		local kept = shmem:to_float (header + (c - 1) * room):array ()
		local input = ins[c]:array ()
		for i = 1, n_samples do
			local position = start + i - 1
			if position < length then
				kept[position + 1] = input[i]
			end
		end
	end
	shmem:atomic_set_int (1, math.max (shmem:atomic_get_int (1), math.min (length, start + n_samples)))
end
